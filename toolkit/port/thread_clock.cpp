// The clock of real operating systems: one thread per scheduled timer,
// sleeping to absolute deadlines of the platform's monotonic clock
// (os_time.h).
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "toolkit/port/os_services.h"
#include "toolkit/port/os_time.h"

namespace kivo::port {
namespace {

// A timer that sleeps until the deadline its callback returned, or until
// someone wakes it. The sleep is the platform's wakeable sleep (os_time.h):
// a frame's wake-up costs one system call.
struct ScheduledTimer {
  int64_t origin_ns = 0;  // the clock's origin, for the callback's time scale
  int64_t next_ns = 0;    // absolute, monotonic; the timer's thread alone after the start
  ScheduledCallback callback = nullptr;
  void* user = nullptr;
  std::unique_ptr<OsWaiter> waiter = make_os_waiter();
  std::atomic<bool> stop{false};
  std::thread thread;

  void run() {
    while (!stop.load()) {
      if (!waiter->take_wake() && next_ns - os_monotonic_ns() > 0) {
        waiter->wait_until_ns(next_ns);
        continue;  // deadline, wake, stop or an early return: look again
      }
      const int64_t next_us = callback(user, (os_monotonic_ns() - origin_ns) / 1000);
      next_ns = std::max(origin_ns + next_us * 1000, os_monotonic_ns() + Clock::kMinScheduledStepUs * 1000);
    }
  }
};

class ThreadClock : public Clock {
 public:
  ThreadClock() : origin_ns_(os_monotonic_ns()) {}
  ~ThreadClock() override {
    std::vector<int> scheduled;
    {
      std::lock_guard lock(mutex_);
      for (auto& [handle, timer] : scheduled_) scheduled.push_back(handle);
    }
    for (int handle : scheduled) stop_scheduled(handle);
  }

  int64_t now_ms() override { return (os_monotonic_ns() - origin_ns_) / 1000000; }
  int64_t now_us() override { return (os_monotonic_ns() - origin_ns_) / 1000; }

  void sleep_us(int64_t us) override {
    if (us <= 0) return;
    os_sleep_until_ns(os_monotonic_ns() + us * 1000);
  }

  int min_period_ms() override { return 1; }

  int start_scheduled(int64_t first_us, ScheduledCallback callback, void* user) override {
    if (!callback) return 0;
    auto timer = std::make_unique<ScheduledTimer>();
    timer->origin_ns = origin_ns_;
    timer->next_ns = origin_ns_ + first_us * 1000;
    timer->callback = callback;
    timer->user = user;
    ScheduledTimer* raw = timer.get();
    std::lock_guard lock(mutex_);
    const int handle = ++last_handle_;
    scheduled_[handle] = std::move(timer);
    raw->thread = std::thread([raw] { raw->run(); });
    return handle;
  }

  void wake_scheduled(int handle) override {
    std::lock_guard lock(mutex_);
    auto it = scheduled_.find(handle);
    if (it == scheduled_.end()) return;
    it->second->waiter->wake();
  }

  void stop_scheduled(int handle) override {
    std::unique_ptr<ScheduledTimer> timer;
    {
      std::lock_guard lock(mutex_);
      auto it = scheduled_.find(handle);
      if (it == scheduled_.end()) return;
      timer = std::move(it->second);
      scheduled_.erase(it);
    }
    timer->stop = true;
    timer->waiter->wake();
    if (timer->thread.joinable()) timer->thread.join();
  }

  bool is_virtual() override { return false; }

 private:
  const int64_t origin_ns_;
  std::mutex mutex_;
  std::map<int, std::unique_ptr<ScheduledTimer>> scheduled_;
  int last_handle_ = 0;
};

}  // namespace

std::unique_ptr<Clock> make_os_clock() { return std::make_unique<ThreadClock>(); }

}  // namespace kivo::port
