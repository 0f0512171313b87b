// Scheduled timers that read the compositor's socket while they sleep.
#include "toolkit/port/wayland/clock.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "toolkit/port/os_time.h"

namespace kivo::port::wayland {

struct WaylandClock::Timer {
  int64_t origin_ns = 0;
  std::atomic<int64_t> next_ns{0};  // absolute, monotonic
  ScheduledCallback callback = nullptr;
  void* user = nullptr;
  int wake_fd = -1;  // eventfd: a wake or the stop
  std::atomic<bool> woken{false};
  std::atomic<bool> stop{false};
  std::thread thread;

  void run(WaylandDisplay& display, const std::function<bool()>& frames_resumed) {
    while (!stop.load()) {
      if (!woken.load()) {
        const int64_t left_ns = next_ns.load() - os_monotonic_ns();
        if (left_ns > 0) {
          const int ms = int(std::min<int64_t>((left_ns + 999'999) / 1'000'000, 60'000));
          display.sleep_reading(ms, wake_fd);
          if (frames_resumed && frames_resumed()) woken.store(true);
          continue;  // deadline, wake, stop, or events read: look again
        }
      }
      woken.store(false);
      const int64_t next_us = callback(user, (os_monotonic_ns() - origin_ns) / 1000);
      next_ns.store(std::max(origin_ns + next_us * 1000, os_monotonic_ns() + Clock::kMinScheduledStepUs * 1000));
    }
  }

  void poke() {
    const uint64_t one = 1;
    if (write(wake_fd, &one, sizeof one) < 0) {
      // Full only if never read: the timer is awake anyway.
    }
  }
};

WaylandClock::WaylandClock(WaylandDisplay& display) : display_(display), origin_ns_(os_monotonic_ns()) {}

WaylandClock::~WaylandClock() { stop_all(); }

void WaylandClock::stop_all() {
  std::vector<int> handles;
  {
    std::lock_guard lock(mutex_);
    for (auto& [handle, timer] : timers_) handles.push_back(handle);
  }
  for (int handle : handles) stop_scheduled(handle);
}

int64_t WaylandClock::now_ms() { return (os_monotonic_ns() - origin_ns_) / 1'000'000; }
int64_t WaylandClock::now_us() { return (os_monotonic_ns() - origin_ns_) / 1000; }

void WaylandClock::sleep_us(int64_t us) {
  if (us > 0) os_sleep_until_ns(os_monotonic_ns() + us * 1000);
}

int WaylandClock::start_scheduled(int64_t first_us, ScheduledCallback callback, void* user) {
  if (!callback) return 0;
  auto timer = std::make_unique<Timer>();
  timer->wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (timer->wake_fd < 0) return 0;
  timer->origin_ns = origin_ns_;
  timer->next_ns.store(origin_ns_ + first_us * 1000);
  timer->callback = callback;
  timer->user = user;
  Timer* raw = timer.get();
  std::lock_guard lock(mutex_);
  const int handle = ++last_handle_;
  timers_[handle] = std::move(timer);
  raw->thread = std::thread([this, raw] { raw->run(display_, frames_resumed_); });
  return handle;
}

void WaylandClock::wake_scheduled(int handle) {
  std::lock_guard lock(mutex_);
  auto it = timers_.find(handle);
  if (it == timers_.end()) return;
  it->second->woken.store(true);
  it->second->poke();
}

void WaylandClock::stop_scheduled(int handle) {
  std::unique_ptr<Timer> timer;
  {
    std::lock_guard lock(mutex_);
    auto it = timers_.find(handle);
    if (it == timers_.end()) return;
    timer = std::move(it->second);
    timers_.erase(it);
  }
  timer->stop.store(true);
  timer->poke();
  if (timer->thread.joinable()) timer->thread.join();
  close(timer->wake_fd);
  // The entry thread may be waiting for this reader: it reads again itself.
  display_.wake();
}

}  // namespace kivo::port::wayland
