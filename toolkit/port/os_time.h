// The operating system's monotonic clock and absolute sleeps, which the
// shared thread clock (thread_clock.cpp) builds its timers on. Each
// operating-system folder (posix, win32) defines them. Any thread.
#pragma once

#include <cstdint>

namespace kivo::port {

// Nanoseconds of a monotonic clock with an arbitrary origin.
int64_t os_monotonic_ns();
// Sleeps until os_monotonic_ns() reaches the deadline.
void os_sleep_until_ns(int64_t deadline_ns);

}  // namespace kivo::port
