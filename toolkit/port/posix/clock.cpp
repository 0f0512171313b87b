// The monotonic clock and absolute sleeps on POSIX (clock_nanosleep), and
// the timers' wakeable sleep (a futex on Linux); the timers on top of them
// are the shared thread clock.
#include <time.h>
#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#else
#include <chrono>
#include <condition_variable>
#include <mutex>
#endif

#include <cerrno>

#include "toolkit/port/os_services.h"
#include "toolkit/port/os_time.h"
#include "toolkit/port/posix/services.h"

namespace kivo::port {

namespace {

timespec ToTimespec(int64_t ns) {
  timespec ts;
  ts.tv_sec = ns / 1000000000;
  ts.tv_nsec = ns % 1000000000;
  return ts;
}

#if defined(__linux__)
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "a futex is a plain 32-bit word");

// The pending-wake word is the futex: FUTEX_WAIT_BITSET sleeps to an
// absolute deadline of the monotonic clock and returns at once when the
// word is no longer 0.
class FutexWaiter : public OsWaiter {
 public:
  void wait_until_ns(int64_t deadline_ns) override {
    const timespec ts = ToTimespec(deadline_ns);
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&pending_), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, 0u, &ts,
            nullptr, FUTEX_BITSET_MATCH_ANY);
  }

 protected:
  void signal() override {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&pending_), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, 1, nullptr, nullptr,
            0);
  }
};
#else
class ConditionWaiter : public OsWaiter {
 public:
  void wait_until_ns(int64_t deadline_ns) override {
    std::unique_lock lock(mutex_);
    if (pending_.load()) return;
    const int64_t left = deadline_ns - os_monotonic_ns();
    if (left > 0) cv_.wait_for(lock, std::chrono::nanoseconds(left));
  }

 protected:
  void signal() override {
    { std::lock_guard lock(mutex_); }  // a sleeper between its look and its wait gets the notification
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
};
#endif

}  // namespace

std::unique_ptr<OsWaiter> make_os_waiter() {
#if defined(__linux__)
  return std::make_unique<FutexWaiter>();
#else
  return std::make_unique<ConditionWaiter>();
#endif
}

int64_t os_monotonic_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void os_sleep_until_ns(int64_t deadline) {
  const timespec ts = ToTimespec(deadline);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

std::unique_ptr<Clock> make_posix_clock() { return make_os_clock(); }

}  // namespace kivo::port
