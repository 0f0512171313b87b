#include "toolkit/port/headless/clock.h"

#include <algorithm>

#include "toolkit/port/os_services.h"

namespace kivo::port::headless {

HeadlessClock::HeadlessClock() : real_(make_os_clock()) {}

HeadlessClock::~HeadlessClock() = default;

int64_t HeadlessClock::now_us() {
  std::lock_guard lock(mutex_);
  return virtual_ ? virtual_now_us_ : real_->now_us();
}

bool HeadlessClock::is_virtual() {
  std::lock_guard lock(mutex_);
  return virtual_;
}

bool HeadlessClock::set_virtual(bool on) {
  std::lock_guard lock(mutex_);
  if (on == virtual_) return true;
  if (!virtual_timers_.empty() || !real_scheduled_.empty()) return false;
  if (on) virtual_now_us_ = real_->now_us();
  virtual_ = on;
  return true;
}

void HeadlessClock::sleep_us(int64_t us) {
  if (is_virtual()) {
    advance_us(us);
    return;
  }
  real_->sleep_us(us);
}

int HeadlessClock::start_scheduled(int64_t first_us, ScheduledCallback callback, void* user) {
  if (!callback) return 0;
  std::lock_guard lock(mutex_);
  if (!virtual_) {
    const int handle = real_->start_scheduled(first_us, callback, user);
    if (handle) real_scheduled_.push_back(handle);
    return handle;
  }
  const int handle = ++last_handle_ + (1 << 24);  // apart from the real clock's handles
  virtual_timers_.push_back({handle, std::max(first_us, virtual_now_us_), callback, user});
  return handle;
}

void HeadlessClock::wake_scheduled(int handle) {
  std::lock_guard lock(mutex_);
  if (std::find(real_scheduled_.begin(), real_scheduled_.end(), handle) != real_scheduled_.end()) {
    real_->wake_scheduled(handle);
    return;
  }
  for (VirtualTimer& t : virtual_timers_)
    if (t.handle == handle) t.next_us = std::min(t.next_us, virtual_now_us_);
}

void HeadlessClock::stop_scheduled(int handle) {
  {
    std::lock_guard lock(mutex_);
    auto real = std::find(real_scheduled_.begin(), real_scheduled_.end(), handle);
    if (real == real_scheduled_.end()) {
      std::erase_if(virtual_timers_, [handle](const VirtualTimer& t) { return t.handle == handle; });
      return;
    }
    real_scheduled_.erase(real);
  }
  // Without the lock: stopping a real timer waits for a callback that may be
  // running, and that callback may read this clock (a deadlock otherwise).
  real_->stop_scheduled(handle);
}

void HeadlessClock::advance_us(int64_t us) {
  std::lock_guard lock(mutex_);
  if (!virtual_ || us < 0) return;
  const int64_t target = virtual_now_us_ + us;
  // Fire every deadline up to the target in time order; a callback may
  // start or stop timers (the mutex is recursive), so look the list up anew.
  for (;;) {
    auto next = std::min_element(virtual_timers_.begin(), virtual_timers_.end(),
                                 [](const VirtualTimer& a, const VirtualTimer& b) { return a.next_us < b.next_us; });
    if (next == virtual_timers_.end() || next->next_us > target) break;
    virtual_now_us_ = std::max(virtual_now_us_, next->next_us);
    // The deadline is parked far ahead while the callback runs (it may wake
    // or stop its own timer); then the one it returns is set.
    const int handle = next->handle;
    next->next_us = INT64_MAX;
    const int64_t asked = next->callback(next->user, virtual_now_us_);
    for (VirtualTimer& t : virtual_timers_)
      if (t.handle == handle)
        t.next_us = std::max(t.next_us == INT64_MAX ? asked : std::min(asked, t.next_us),
                             virtual_now_us_ + kMinScheduledStepUs);
  }
  virtual_now_us_ = target;
}

}  // namespace kivo::port::headless
