#include "ticker/network/presence.h"

#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/services/services.h"

NetworkUsersRecord NetworkUsers;

namespace {

constexpr size_t kPresenceNameMax = 200;

std::string Trimmed(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  const size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

std::string PresenceFileName(std::string_view computer, std::string_view user, std::string_view tickerName) {
  std::string part;
  part.append(computer).append("_").append(user).append("_").append(tickerName);
  if (part.size() > kPresenceNameMax) part.resize(kPresenceNameMax);
  for (char& c : part) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) c = '_';
  }
  return "user_" + part + ".txt";
}

std::string ComposePresenceFile(std::string_view tickerName, const kivo::core::LocalTime& now) {
  return "user=" + OneLineText(tickerName) + "\n" +
         kivo::core::format("expire=%lld %02d.%02d.%04d %02d:%02d +%d\n",
                            static_cast<long long>(MinuteStampOf(now) + kPresenceLifetimeMinutes), now.day,
                            now.month, now.year, now.hour, now.minute, kPresenceLifetimeMinutes);
}

PresenceFile ParsePresenceFile(std::string_view content) {
  PresenceFile file;
  for (const std::string& line : SplitSharedLines(content)) {
    if (line.starts_with("user="))
      file.name = Trimmed(std::string_view(line).substr(5));
    else if (line.starts_with("expire="))
      file.expiry = LeadingNumber(std::string_view(line).substr(7));
  }
  if (file.name.size() > kUserNameMax) file.name.resize(kUserNameMax);
  return file;
}

std::string OwnPresencePath() {
  return InNetworkFolder(PresenceFileName(kvcomputername(), kvusername(), TickerSettings.tickerName));
}

bool WritePresenceFile(const std::string& path, const std::string& content, const std::string& previous) {
  EnterShare();
  if (!kvfile_writetext(content, path.c_str())) return false;
  if (!previous.empty() && previous != path) RemoveNetworkFile(previous);
  return true;
}

bool WritePresence(const kivo::core::LocalTime& now) {
  const std::string path = OwnPresencePath();
  if (!WritePresenceFile(path, ComposePresenceFile(TickerSettings.tickerName, now), NetworkUsers.ownPresenceFile)) {
    LogLine("error generating %s", path.c_str());
    return false;
  }
  NetworkUsers.ownPresenceFile = path;
  return true;
}

void RemovePresence() {
  if (NetworkUsers.ownPresenceFile.empty()) return;
  RemoveNetworkFile(NetworkUsers.ownPresenceFile);
  NetworkUsers.ownPresenceFile.clear();
}

UserScan ScanUsers(const std::string& folder, MinuteStamp now) {
  UserScan scan;
  std::string content;
  for (const std::string& path : ListSharedFiles(folder, "user_*.txt")) {
    if (scan.names.size() >= kMaxUsers) break;
    if (!kvfile_read_regular(content, path.c_str(), kPresenceFileMaxBytes)) continue;
    const PresenceFile file = ParsePresenceFile(content);
    if (file.expiry < now) {
      scan.expired.push_back(path);
      RemoveNetworkFile(path);
      continue;
    }
    if (!file.name.empty()) scan.names.push_back(file.name);
  }
  return scan;
}

bool ApplyUserScan(UserScan scan) {
  for (const std::string& path : scan.expired) LogLine("user expired: %s", path.c_str());
  const bool changed = scan.names != NetworkUsers.names;
  NetworkUsers.names = std::move(scan.names);
  NetworkUsers.checksum = 0;
  for (const std::string& name : NetworkUsers.names)
    for (unsigned char c : name) NetworkUsers.checksum += c;
  return changed;
}

bool PollUsers(const kivo::core::LocalTime& now) {
  return ApplyUserScan(ScanUsers(NetworkFolder(), MinuteStampOf(now)));
}
