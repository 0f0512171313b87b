#include "ticker/network/receivers.h"

#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/network/network_folder.h"
#include "ticker/network/presence.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/text/text.h"

ReceiverChoiceRecord ReceiverChoice;

namespace {

constexpr size_t kGroupNameFileMaxBytes = 4096;
constexpr size_t kChoiceFileMaxBytes = 64 * 1024;

const char* ChoiceFileOfMode(int mode) {
  return mode == 1 ? kUserChoiceFile : mode == 2 ? kGroupChoiceFile : nullptr;
}

std::vector<bool> ReadChoiceFile(const char* name) {
  std::vector<bool> checks;
  std::string text;
  if (!kvfile_read_regular(text, InAppData(name).c_str(), kChoiceFileMaxBytes)) return checks;
  for (const std::string& line : SplitSharedLines(text)) checks.push_back(LeadingNumber(line) != 0);
  return checks;
}

std::vector<std::string> CheckedNames(const std::vector<ReceiverEntry>& entries, bool groups) {
  std::vector<std::string> names;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].checked) names.push_back(groups ? kivo::core::format("#grp%zu", i + 1) : entries[i].name);
  return names;
}

}  // namespace

std::array<std::string, kGroupCount> GroupNamesRead;

std::string GroupName(int group) {
  const std::string& name = GroupNamesRead[size_t(group - 1)];
  if (!name.empty()) return name;
  return kivo::core::format(TickerSettings.language == 1 ? "Gruppe %d" : "Group %d", group);
}

std::string GroupNameFile(int group) { return kivo::core::format("groupname%d.txt", group); }

bool IsAddressedTo(std::string_view receiver, std::string_view tickerName, int groupFlags) {
  if (receiver == "#all" || receiver == tickerName) return true;
  if (receiver.size() == 5 && receiver.substr(0, 4) == "#grp" && receiver[4] >= '1' && receiver[4] <= '5')
    return (groupFlags & (1 << (receiver[4] - '1'))) != 0;
  return false;
}

GroupNameSet ReadGroupNameFiles(const std::string& folder, const std::array<std::string, kGroupCount>& defaults) {
  GroupNameSet names;
  EnterShare();
  for (int group = 1; group <= kGroupCount; ++group) {
    const std::string path = InSharedFolder(folder, GroupNameFile(group));
    std::vector<std::string> lines;
    if (ReadSharedFileLines(path, kGroupNameFileMaxBytes, lines)) {
      std::string name = lines.empty() ? "" : lines.front().substr(0, kGroupNameMax);
      if (name.find_first_not_of(' ') == std::string::npos) continue;  // an empty file names nothing
      names[size_t(group - 1)] = std::move(name);
    } else {
      // Only a missing name is filled: a file another ticker wrote meanwhile stays.
      const std::string& name = defaults[size_t(group - 1)];
      kvfile_write_new(name.data(), path.c_str(), name.size());
    }
  }
  return names;
}

std::array<std::string, kGroupCount> GroupNameDefaults() {
  std::array<std::string, kGroupCount> defaults;
  for (int group = 1; group <= kGroupCount; ++group) defaults[size_t(group - 1)] = GroupName(group);
  return defaults;
}

bool ApplyGroupNames(const GroupNameSet& names) {
  bool fromFile = false;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!names[i]) continue;
    GroupNamesRead[i] = *names[i];
    fromFile = true;
  }
  return fromFile;
}

bool ReadGroupNames() { return ApplyGroupNames(ReadGroupNameFiles(NetworkFolder(), GroupNameDefaults())); }

std::vector<ReceiverEntry> FillReceiverList() {
  std::vector<ReceiverEntry> entries;
  const int mode = TickerSettings.receiverMode;
  if (mode == 1)
    for (const std::string& name : NetworkUsers.names) entries.push_back({name, false});
  else if (mode == 2)
    for (int group = 1; group <= kGroupCount; ++group) entries.push_back({GroupName(group), false});
  else
    return entries;
  const std::vector<bool> checks = ReadChoiceFile(ChoiceFileOfMode(mode));
  for (size_t i = 0; i < entries.size() && i < checks.size(); ++i) entries[i].checked = checks[i];
  return entries;
}

void SaveReceiverChoice(const std::vector<ReceiverEntry>& entries) {
  const int mode = TickerSettings.receiverMode;
  if (mode == 1) {
    ReceiverChoice.usersKnown = true;
    ReceiverChoice.users = CheckedNames(entries, false);
  } else if (mode == 2) {
    ReceiverChoice.groupsKnown = true;
    ReceiverChoice.groups = CheckedNames(entries, true);
  } else {
    return;
  }
  if (!TickerSettings.nameAndGroups) return;
  std::string text;
  for (const ReceiverEntry& entry : entries) text += entry.checked ? "1\n" : "0\n";
  kvfile_writetext(text, InAppData(ChoiceFileOfMode(mode)).c_str());
}

std::vector<std::string> MessageReceivers() {
  std::vector<std::string> receivers{TickerSettings.tickerName};
  const int mode = TickerSettings.receiverMode;
  if (TickerSettings.nameAndGroups && (mode == 1 || mode == 2)) {
    const bool known = mode == 1 ? ReceiverChoice.usersKnown : ReceiverChoice.groupsKnown;
    const std::vector<std::string> chosen = known ? (mode == 1 ? ReceiverChoice.users : ReceiverChoice.groups)
                                                  : CheckedNames(FillReceiverList(), mode == 2);
    receivers.insert(receivers.end(), chosen.begin(), chosen.end());
  } else {
    receivers.push_back("#all");
  }
  return receivers;
}
