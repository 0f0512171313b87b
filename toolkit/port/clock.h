// Time: a monotonic clock (the toolkit counts its 10 ms ticks from it),
// sleeping and the scheduled timer of the frame clock.
#pragma once

#include <cstdint>

namespace kivo::port {

// Called on the timer's own thread (or, in virtual time, on the thread that
// advances the clock) at the deadline it asked for; returns the next
// deadline in microseconds on the clock's scale.
using ScheduledCallback = int64_t (*)(void* user, int64_t now_us);

class Clock {
 public:
  virtual ~Clock() = default;

  // Milliseconds and microseconds of a monotonic clock. The origin is the
  // start of the process; values never go backwards.
  virtual int64_t now_ms() = 0;
  virtual int64_t now_us() = 0;

  // Sleeps at least the given time. In virtual time the call advances the
  // clock by that much instead of blocking, so an idle loop still moves on.
  virtual void sleep_us(int64_t us) = 0;

  // Smallest interval in milliseconds the clock times reliably; the
  // runtime's 10 ms tick falls back to its coarse timer above 40.
  virtual int min_period_ms() = 0;

  // Starts a self-scheduling timer for work that wakes only when something
  // can change (the frame clock): callback(user, now) runs at `first_us` and
  // then at each deadline it returns. A deadline less than 100 µs ahead is
  // moved to 100 µs ahead. Returns a handle > 0, or 0 on failure.
  virtual int start_scheduled(int64_t first_us, ScheduledCallback callback, void* user) = 0;

  // Runs the timer's callback as soon as possible instead of at its
  // deadline (in virtual time: at the current time, on the next advance).
  // Any thread may call it; unknown handles are ignored.
  virtual void wake_scheduled(int handle) = 0;

  // Stops a scheduled timer; when the call returns the callback no longer
  // runs and is not running. Unknown handles are ignored.
  virtual void stop_scheduled(int handle) = 0;

  // Smallest distance between two runs of a scheduled timer.
  static constexpr int64_t kMinScheduledStepUs = 100;

  // True while the clock is driven by hand (headless tests only).
  virtual bool is_virtual() = 0;
};

}  // namespace kivo::port
