// The operating system's monotonic clock and absolute sleeps, which the
// shared thread clock (thread_clock.cpp) builds its timers on. Each
// operating-system folder (posix, win32) defines them. Any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace kivo::port {

// Nanoseconds of a monotonic clock with an arbitrary origin.
int64_t os_monotonic_ns();
// Sleeps until os_monotonic_ns() reaches the deadline.
void os_sleep_until_ns(int64_t deadline_ns);

// A sleep that other threads can end early, for one sleeping thread. A
// timer that wakes every frame sleeps through one system call where the
// platform allows it (a condition variable costs two: the timed wait and
// the wake of its mutex on the way out).
class OsWaiter {
 public:
  virtual ~OsWaiter() = default;
  // Sleeps until os_monotonic_ns() reaches the deadline or wake() is called;
  // returns at once while a wake is pending. It may also return early for
  // no reason: callers look at the clock and take_wake() again.
  virtual void wait_until_ns(int64_t deadline_ns) = 0;
  // Any thread: ends the sleep (or the next one).
  void wake() {
    pending_.store(1);
    signal();
  }
  // The sleeping thread: true once per wake, clearing it.
  bool take_wake() { return pending_.exchange(0) != 0; }

 protected:
  virtual void signal() = 0;
  std::atomic<uint32_t> pending_{0};
};
std::unique_ptr<OsWaiter> make_os_waiter();

}  // namespace kivo::port
