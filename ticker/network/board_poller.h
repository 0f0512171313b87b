// The network board's poll thread: the main loop hands it a message poll and
// takes the result on a later tick, so that a slow or hung share never
// stops the line, the settings window or the markers. One poll at a time;
// the scanner's memory of the folder lives on this thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "ticker/network/message_scan.h"

class BoardPoller {
 public:
  explicit BoardPoller(MessageFolderLister lister = ListMessageFolder);
  // Ends the thread; a thread still held by a hung share is left to end on
  // its own (it owns what it works on).
  ~BoardPoller();
  BoardPoller(const BoardPoller&) = delete;
  BoardPoller& operator=(const BoardPoller&) = delete;

  // Starts a poll; false while the last one is still running or untaken.
  bool Start(const MessageScanRequest& request);
  // The finished poll's result, once; nothing while it runs.
  std::optional<MessageScanResult> Take();
  // True from Start until Take handed out the result.
  bool Busy() const;
  // Waits up to `seconds` for the running poll to finish (tests, shutdown).
  bool WaitDone(double seconds);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};
