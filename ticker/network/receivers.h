// Groups and receivers: group name files, whom a "to=" line means, the receiver
// list and its choice files "userlist.txt", "grouplist.txt". Main thread
// only, but for ReadGroupNameFiles (the board's share work).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int kGroupCount = 5;
// A group name keeps at most this many characters.
constexpr size_t kGroupNameMax = 39;
// The remembered check marks of the receiver list, in AppData: one line
// "1" or "0" per entry.
constexpr const char* kUserChoiceFile = "userlist.txt";
constexpr const char* kGroupChoiceFile = "grouplist.txt";

// Each group's name as read from the network folder ("" until a file names
// one); main thread only, written by ReadGroupNames and ApplyGroupNames.
extern std::array<std::string, kGroupCount> GroupNamesRead;

// The display name of group 1 ... 5: the name read from the folder, else
// "Group N" ("Gruppe N" in German).
std::string GroupName(int group);
// "groupname1.txt" ... "groupname5.txt" in the network folder.
std::string GroupNameFile(int group);

// Whether the receiver of a "to=" line means this ticker: "#all", its own
// name (exactly), or "#grp1" ... "#grp5" for a group whose bit (1, 2, 4, 8,
// 16) is set in groupFlags.
bool IsAddressedTo(std::string_view receiver, std::string_view tickerName, int groupFlags);

// Takes each group's display name from its file in the network folder (its
// first line, cut to kGroupNameMax characters); a missing file is created
// with this ticker's name for the group, so the first ticker in a folder
// creates them all. True when a name came from a file.
bool ReadGroupNames();
// The share work of ReadGroupNames: each group's name from its file in
// `folder` (nothing for a file that names nothing); a missing file is
// created with the group's entry of `defaults`.
using GroupNameSet = std::array<std::optional<std::string>, kGroupCount>;
GroupNameSet ReadGroupNameFiles(const std::string& folder, const std::array<std::string, kGroupCount>& defaults);
// The defaults a missing file is created with: the current display names.
std::array<std::string, kGroupCount> GroupNameDefaults();
// Takes the names read on the main thread; true when a name came from a file.
bool ApplyGroupNames(const GroupNameSet& names);

// One entry of the settings window's receiver list.
struct ReceiverEntry {
  std::string name;
  bool checked = false;
};
// receiverMode 1: the tickers of the last user poll; receiverMode 2: the
// five group names; otherwise nothing. Check marks come from the remembered
// choice file of the mode (line i: a number other than 0 checks entry i).
std::vector<ReceiverEntry> FillReceiverList();
// Remembers the check marks the user set on the list FillReceiverList gave:
// the choice file of the mode is written (only with nameAndGroups on), and
// the chosen names are kept for the next message, so that a user list that
// changed in between never redirects it.
void SaveReceiverChoice(const std::vector<ReceiverEntry>& entries);

// The choice the user made last in this run, per receiver mode, by name
// ("#grpN" for groups); before that, the choice files count.
struct ReceiverChoiceRecord {
  bool usersKnown = false;
  std::vector<std::string> users;
  bool groupsKnown = false;
  std::vector<std::string> groups;
};
extern ReceiverChoiceRecord ReceiverChoice;

// The "to=" values of a message sent now: this ticker's own name first;
// then, with nameAndGroups on, the chosen receivers (receiverMode 1) or
// "#grpN" for the chosen groups (receiverMode 2); otherwise "#all".
std::vector<std::string> MessageReceivers();
