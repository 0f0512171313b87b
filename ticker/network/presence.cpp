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

bool WritePresence(const kivo::core::LocalTime& now) {
  const std::string path =
      InNetworkFolder(PresenceFileName(kvcomputername(), kvusername(), TickerSettings.tickerName));
  if (!kvfile_writetext(ComposePresenceFile(TickerSettings.tickerName, now), path.c_str())) {
    LogLine("error generating %s", path.c_str());
    return false;
  }
  if (!NetworkUsers.ownPresenceFile.empty() && NetworkUsers.ownPresenceFile != path)
    RemoveNetworkFile(NetworkUsers.ownPresenceFile);
  NetworkUsers.ownPresenceFile = path;
  return true;
}

void RemovePresence() {
  if (NetworkUsers.ownPresenceFile.empty()) return;
  RemoveNetworkFile(NetworkUsers.ownPresenceFile);
  NetworkUsers.ownPresenceFile.clear();
}

bool PollUsers(const kivo::core::LocalTime& now) {
  const std::vector<std::string> before = std::move(NetworkUsers.names);
  NetworkUsers.names.clear();
  NetworkUsers.checksum = 0;
  const MinuteStamp nowStamp = MinuteStampOf(now);
  std::string content;
  for (const std::string& path : ListNetworkFiles("user_*.txt")) {
    if (NetworkUsers.names.size() >= kMaxUsers) break;
    if (!kvfile_read_regular(content, path.c_str(), kPresenceFileMaxBytes)) continue;
    const PresenceFile file = ParsePresenceFile(content);
    if (file.expiry < nowStamp) {
      LogLine("user expired: %s", path.c_str());
      RemoveNetworkFile(path);
      continue;
    }
    if (file.name.empty()) continue;
    NetworkUsers.names.push_back(file.name);
    for (unsigned char c : file.name) NetworkUsers.checksum += c;
  }
  return NetworkUsers.names != before;
}
