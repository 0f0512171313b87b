// The clock of real operating systems: one thread per scheduled timer,
// sleeping to absolute deadlines of the platform's monotonic clock
// (os_time.h).
#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "toolkit/port/os_services.h"
#include "toolkit/port/os_time.h"

namespace kivo::port {
namespace {

// A timer that sleeps until the deadline its callback returned, or until
// someone wakes it. The wait is a timed wait on a condition variable of the
// monotonic clock, so a wake costs one notification.
struct ScheduledTimer {
  int64_t origin_ns = 0;  // the clock's origin, for the callback's time scale
  int64_t next_ns = 0;    // absolute, monotonic
  ScheduledCallback callback = nullptr;
  void* user = nullptr;
  std::mutex mutex;
  std::condition_variable cv;  // waits on the steady clock
  bool woken = false;
  bool stop = false;
  std::thread thread;

  void run() {
    std::unique_lock lock(mutex);
    while (!stop) {
      if (!woken) {
        const int64_t left = next_ns - os_monotonic_ns();
        if (left > 0) {
          cv.wait_for(lock, std::chrono::nanoseconds(left));
          continue;  // deadline, wake, stop or a spurious return: look again
        }
      }
      woken = false;
      lock.unlock();
      const int64_t next_us = callback(user, (os_monotonic_ns() - origin_ns) / 1000);
      lock.lock();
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
    {
      std::lock_guard timer_lock(it->second->mutex);
      it->second->woken = true;
    }
    it->second->cv.notify_all();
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
    {
      std::lock_guard timer_lock(timer->mutex);
      timer->stop = true;
    }
    timer->cv.notify_all();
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
