#include "ticker/network/network_folder.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"

MinuteStamp MinuteStampOf(const kivo::core::LocalTime& time) {
  return MinuteStamp(kvdaynumber(time.year, time.month, time.day)) * 1440 + time.hour * 60 + time.minute;
}

MinuteStamp RoundedMinuteStampOf(const kivo::core::LocalTime& time) {
  return MinuteStampOf(time) + (time.second >= 30 ? 1 : 0);
}

int64_t LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  int64_t value = 0;
  for (int digits = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 18; ++i, ++digits)
    value = value * 10 + (text[i] - '0');
  return value;
}

std::string SharedFolderPath(std::string setting) {
  kvslashes(setting);
  if (setting.empty()) setting = ".";
  if (setting.front() != '/') setting.insert(0, BinDir() + "/");
  while (setting.size() > 1 && setting.back() == '/') setting.pop_back();
  return setting;
}

std::string NetworkFolder() { return SharedFolderPath(TickerSettings.networkFolder); }

std::string InSharedFolder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path != "/") path += '/';
  return path.append(name);
}

std::string InNetworkFolder(std::string_view name) { return InSharedFolder(NetworkFolder(), name); }

namespace {
std::atomic<ShareAccessHook> g_shareHook{nullptr};
}

void SetShareAccessHook(ShareAccessHook hook) { g_shareHook = hook; }

void EnterShare() {
  if (const ShareAccessHook hook = g_shareHook) hook();
}

std::vector<std::string> ListNetworkFiles(const char* pattern) { return ListSharedFiles(NetworkFolder(), pattern); }

std::vector<std::string> ListSharedFiles(const std::string& folder, const char* pattern) {
  EnterShare();
  // The listing's byte limit counts whole paths: sized by the folder's path
  // (a file name has at most 255 bytes), it never cuts a listing short
  // before kNetworkListingMax entries. The toolkit's default byte limit
  // would stop a board of a few thousand files in a deep folder early, at
  // an entry that depends on the file system's order.
  const std::string pathPattern = InSharedFolder(folder, pattern);
  const size_t pathMax = pathPattern.size() + 256;
  return kivo::core::list_folder(pathPattern, kivo::core::ListingOptions{}, kNetworkListingMax,
                                 kNetworkListingMax * pathMax);
}

std::string OneLineText(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return line;
}

std::vector<std::string> SplitSharedLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(OneLineText(line.substr(0, kSharedLineMax)));
    start = end + 1;
  }
  return lines;
}

bool ReadSharedFileLines(const std::string& path, size_t max_bytes, std::vector<std::string>& lines) {
  std::string text;
  lines.clear();
  EnterShare();
  if (!kvfile_read_regular(text, path.c_str(), max_bytes)) return false;
  lines = SplitSharedLines(text);
  return true;
}

bool RemoveNetworkFile(const std::string& path) {
  EnterShare();
  std::error_code ec;
  std::filesystem::remove(path, ec);  // a missing file is no error
  return !ec;
}
