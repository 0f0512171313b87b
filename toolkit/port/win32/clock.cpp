// The monotonic clock (QueryPerformanceCounter) and absolute sleeps on
// Windows: a waitable timer with 1 ms system timer resolution
// (timeBeginPeriod), which the frame clock's 1 ms steps need.
#include <windows.h>
#include <mmsystem.h>

#include "toolkit/port/os_time.h"

namespace kivo::port {
namespace {

int64_t counter_frequency() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return f.QuadPart > 0 ? f.QuadPart : 1;
}

// Raises the system timer resolution to 1 ms for the life of the process.
struct TimerResolution {
  TimerResolution() { timeBeginPeriod(1); }
  ~TimerResolution() { timeEndPeriod(1); }
};

}  // namespace

int64_t os_monotonic_ns() {
  static const int64_t frequency = counter_frequency();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  const int64_t ticks = c.QuadPart;
  return ticks / frequency * 1000000000 + ticks % frequency * 1000000000 / frequency;
}

void os_sleep_until_ns(int64_t deadline_ns) {
  static TimerResolution resolution;
  // One waitable timer per thread, made on the thread's first sleep.
  thread_local HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
  for (;;) {
    const int64_t left = deadline_ns - os_monotonic_ns();
    if (left <= 0) return;
    if (timer) {
      LARGE_INTEGER due;
      due.QuadPart = -(left + 99) / 100;  // relative, in 100 ns units
      if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        WaitForSingleObject(timer, INFINITE);
        continue;
      }
    }
    Sleep(DWORD(left / 1000000 + 1));
  }
}

namespace {

// An auto-reset event: a wake is one SetEvent, a sleep one wait on it.
class EventWaiter : public OsWaiter {
 public:
  EventWaiter() : event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~EventWaiter() override {
    if (event_) CloseHandle(event_);
  }
  void wait_until_ns(int64_t deadline_ns) override {
    static TimerResolution resolution;
    if (pending_.load()) return;
    const int64_t left = deadline_ns - os_monotonic_ns();
    if (left <= 0) return;
    const DWORD ms = DWORD((left + 999999) / 1000000);
    if (event_)
      WaitForSingleObject(event_, ms);
    else
      Sleep(1);  // no event: look again every millisecond
  }

 protected:
  void signal() override {
    if (event_) SetEvent(event_);
  }

 private:
  HANDLE event_;
};

}  // namespace

std::unique_ptr<OsWaiter> make_os_waiter() { return std::make_unique<EventWaiter>(); }

}  // namespace kivo::port
