// The message poll's work on the network folder, which may be a slow or hung
// share: list the folder, read only the message files that are new or
// changed (name, size, time) within a read budget, remove expired ones. A
// MessageScanner belongs to one thread at a time (the board's poll thread);
// it keeps what it read for the next poll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ticker/network/message_board.h"

// One entry of a listing: the full path, its size and modification time.
struct ListedFile {
  std::string path;
  int64_t size = 0;
  int64_t time = 0;  // in the file system's own units; only compared
};

// Lists the message files ("msg_*.txt", ASCII case ignored) of a folder in
// the board's order (sorted without regard to case), at most
// kNetworkListingMax; false when the folder is missing or cannot be listed.
using MessageFolderLister = std::function<bool(const std::string& folder, std::vector<ListedFile>& files)>;
bool ListMessageFolder(const std::string& folder, std::vector<ListedFile>& files);

// A poll reads at most this many new or changed files and this many bytes;
// the rest are read by the following polls (a board that grew by tens of
// thousands of files shows its messages over a few polls instead of
// stopping the poll for minutes).
constexpr size_t kPollReadFilesMax = 2000;
constexpr size_t kPollReadBytesMax = size_t(16) << 20;

struct MessageScanRequest {
  std::string folder;
  std::string readerName;
  int readerGroups = 0;
  bool nameAndGroups = false;
  MinuteStamp now = 0;
};

struct MessageScanResult {
  bool reachable = false;  // the folder could be listed
  std::vector<NetworkMessage> list;
  uint32_t checksum = 0;
  std::vector<std::string> logLines;  // for the main thread's log
  size_t filesRead = 0;               // files opened and read by this poll
  size_t filesPending = 0;            // new or changed files left for later polls
};

class MessageScanner {
 public:
  explicit MessageScanner(MessageFolderLister lister = ListMessageFolder) : lister_(std::move(lister)) {}
  MessageScanResult Scan(const MessageScanRequest& request, size_t readFilesMax = kPollReadFilesMax,
                         size_t readBytesMax = kPollReadBytesMax);

 private:
  struct Known {
    int64_t size = 0, time = 0;
    MessageFile message;
  };
  MessageFolderLister lister_;
  std::map<std::string, Known> known_;
  std::string readerKey_;  // what the kept files were parsed for
};
