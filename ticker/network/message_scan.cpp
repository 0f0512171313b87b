#include "ticker/network/message_scan.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "toolkit/core/environment/environment.h"

bool ListMessageFolder(const std::string& folder, std::vector<ListedFile>& files) {
  namespace fs = std::filesystem;
  files.clear();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  for (; it != fs::directory_iterator() && files.size() < kNetworkListingMax; it.increment(ec)) {
    if (ec) return false;
    const std::string name = it->path().filename().string();
    if (!kvwildcard(name.c_str(), "msg_*.txt", false)) continue;
    std::error_code statError;
    const fs::file_status status = it->symlink_status(statError);
    if (statError || fs::is_directory(status)) continue;
    ListedFile file;
    file.path = it->path().string();
    if (fs::is_regular_file(status)) {
      file.size = int64_t(it->file_size(statError));
      file.time = int64_t(it->last_write_time(statError).time_since_epoch().count());
    } else {
      file.size = -1;  // a link or other odd entry: read (and refused) each time
    }
    files.push_back(std::move(file));
  }
  if (ec) return false;
  // Sorted by the lower-case path, computed once per entry.
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    std::string key = files[i].path;
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    keys.emplace_back(std::move(key), i);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<ListedFile> sorted;
  sorted.reserve(files.size());
  for (const auto& key : keys) sorted.push_back(std::move(files[key.second]));
  files = std::move(sorted);
  return true;
}

MessageScanResult MessageScanner::Scan(const MessageScanRequest& request, size_t readFilesMax,
                                       size_t readBytesMax) {
  MessageScanResult result;
  std::vector<ListedFile> files;
  EnterShare();
  if (!lister_(request.folder, files)) return result;
  result.reachable = true;
  const std::string readerKey = request.readerName + '\n' + std::to_string(request.readerGroups);
  if (readerKey != readerKey_) {
    known_.clear();  // "to=" lines are read for the reader
    readerKey_ = readerKey;
  }
  std::map<std::string, Known> seen;
  size_t bytesRead = 0;
  std::string content;
  for (const ListedFile& file : files) {
    auto kept = known_.find(file.path);
    Known entry;
    if (kept != known_.end() && file.size >= 0 && kept->second.size == file.size &&
        kept->second.time == file.time) {
      entry = std::move(kept->second);
    } else {
      if (result.filesRead >= readFilesMax || bytesRead >= readBytesMax) {
        ++result.filesPending;
        continue;
      }
      ++result.filesRead;
      // A file that vanished, is no regular file or cannot be read is skipped.
      if (!kvfile_read_regular(content, file.path.c_str(), kMessageFileMaxBytes)) continue;
      bytesRead += content.size();
      entry.size = file.size;
      entry.time = file.time;
      entry.message = ParseMessageFile(content, request.readerName, request.readerGroups);
    }
    const MessageFile& message = entry.message;
    if (message.expiry != 0 && message.expiry <= request.now) {
      result.logLines.push_back("msg expired: " + file.path);
      RemoveNetworkFile(file.path);
      continue;
    }
    const bool shown = message.hasText && (!request.nameAndGroups || message.addressedToMe) &&
                       result.list.size() < kMaxMessages;
    if (shown) {
      for (unsigned char c : message.text) result.checksum += c;
      result.list.push_back({message.text, message.sender, file.path});
    }
    if (file.size >= 0) seen.emplace(file.path, std::move(entry));
  }
  known_ = std::move(seen);
  return result;
}
