// The monotonic clock and absolute sleeps on POSIX (clock_nanosleep); the
// timers on top of them are the shared thread clock.
#include <time.h>

#include <cerrno>

#include "toolkit/port/os_services.h"
#include "toolkit/port/os_time.h"
#include "toolkit/port/posix/services.h"

namespace kivo::port {

int64_t os_monotonic_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void os_sleep_until_ns(int64_t deadline) {
  timespec ts;
  ts.tv_sec = deadline / 1000000000;
  ts.tv_nsec = deadline % 1000000000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

std::unique_ptr<Clock> make_posix_clock() { return make_os_clock(); }

}  // namespace kivo::port
