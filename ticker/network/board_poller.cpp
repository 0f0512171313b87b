#include "ticker/network/board_poller.h"

#include <chrono>

struct BoardPoller::Shared {
  explicit Shared(MessageFolderLister lister) : scanner(std::move(lister)) {}
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  std::optional<MessageScanRequest> request;  // set by Start, taken by the thread
  std::optional<MessageScanResult> result;    // set by the thread, taken by Take
  bool stop = false;
  std::atomic<bool> busy{false};
  MessageScanner scanner;  // the thread's alone
};

BoardPoller::BoardPoller(MessageFolderLister lister) : shared_(std::make_shared<Shared>(std::move(lister))) {
  thread_ = std::thread([shared = shared_] {
    std::unique_lock lock(shared->mutex);
    for (;;) {
      shared->wake.wait(lock, [&] { return shared->stop || shared->request.has_value(); });
      if (shared->stop) return;
      const MessageScanRequest request = std::move(*shared->request);
      shared->request.reset();
      lock.unlock();
      MessageScanResult result = shared->scanner.Scan(request);
      lock.lock();
      shared->result = std::move(result);
      shared->done.notify_all();
    }
  });
}

BoardPoller::~BoardPoller() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->wake.notify_all();
  // A poll that hangs on the share would hold the program at its exit.
  if (WaitDone(0.5))
    thread_.join();
  else
    thread_.detach();
}

bool BoardPoller::Start(const MessageScanRequest& request) {
  if (shared_->busy.exchange(true)) return false;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->request = request;
  }
  shared_->wake.notify_all();
  return true;
}

std::optional<MessageScanResult> BoardPoller::Take() {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->result) return std::nullopt;
  std::optional<MessageScanResult> result = std::move(shared_->result);
  shared_->result.reset();
  shared_->busy = false;
  return result;
}

bool BoardPoller::Busy() const { return shared_->busy; }

bool BoardPoller::WaitDone(double seconds) {
  std::unique_lock lock(shared_->mutex);
  return shared_->done.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
    return shared_->result.has_value() || (!shared_->request.has_value() && !shared_->busy);
  });
}
