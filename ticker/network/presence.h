// Presence files: how this ticker announces itself in the network folder,
// and the list of tickers whose announcements are current. The share work
// (WritePresenceFile, ScanUsers) runs on any thread; the records are the
// main thread's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/network/network_folder.h"

// An announcement lives this many minutes; it is renewed every minute.
constexpr int kPresenceLifetimeMinutes = 3;
// At most this many tickers are listed, each name cut to kUserNameMax characters.
constexpr size_t kMaxUsers = 1000;
constexpr size_t kUserNameMax = 99;
// A presence file is read up to this size; a real one holds two short lines.
constexpr size_t kPresenceFileMaxBytes = 16 * 1024;

// "user_" + computer name + "_" + login name + "_" + ticker name + ".txt",
// everything after "user_" lowered and every character but a-z and 0-9 made
// "_" (bytes, as the settings hold them: an umlaut in code page 1252 is one
// character). The variable part is cut to 200 characters so that the name
// stays a valid file name.
std::string PresenceFileName(std::string_view computer, std::string_view user, std::string_view tickerName);

// "user=NAME\nexpire=STAMP DD.MM.YYYY hh:mm +3\n", expiring three minutes
// after the minute of `now`.
std::string ComposePresenceFile(std::string_view tickerName, const kivo::core::LocalTime& now);

// What a presence file says: the name ("user=", blanks trimmed) and the
// expiry stamp ("expire="; 0 when missing).
struct PresenceFile {
  std::string name;
  MinuteStamp expiry = 0;
};
PresenceFile ParsePresenceFile(std::string_view content);

// The tickers found at the last PollUsers, in folder order.
struct NetworkUsersRecord {
  std::vector<std::string> names;
  uint32_t checksum = 0;        // sum of the bytes of all names
  std::string ownPresenceFile;  // the presence file this ticker wrote last
};
extern NetworkUsersRecord NetworkUsers;

// This ticker's presence file in the network folder, from the computer
// name, the login name and tickerName.
std::string OwnPresencePath();

// The share work of a renewal: writes `content` to `path` and, once that
// went through, removes `previous` when it is another file. False when the
// file cannot be written.
bool WritePresenceFile(const std::string& path, const std::string& content, const std::string& previous);

// The share work of a user poll: the names of the current presence files of
// `folder` (at most kMaxUsers), the expired ones removed and their paths
// kept for the log.
struct UserScan {
  std::vector<std::string> names;
  std::vector<std::string> expired;
};
UserScan ScanUsers(const std::string& folder, MinuteStamp now);
// Takes a user poll on the main thread: "user expired: %s" for each removed
// file, the list and its checksum. True when the list changed.
bool ApplyUserScan(UserScan scan);

// Writes (or renews) this ticker's presence file from the computer name, the
// login name and tickerName; an earlier file of this ticker under another
// name is removed. Logs "error generating %s" and answers false when the
// file cannot be written.
bool WritePresence(const kivo::core::LocalTime& now = kivo::core::local_time_now());
// Removes this ticker's presence file (at exit and before a name change).
void RemovePresence();
// Lists the tickers of all current presence files and removes the expired
// ones ("user expired: %s"). True when the list differs from the last one.
bool PollUsers(const kivo::core::LocalTime& now = kivo::core::local_time_now());
