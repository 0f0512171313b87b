// The clock of the wayland backend. Time and sleeps are the operating
// system's; a scheduled timer (the frame clock) sleeps in a poll on the
// compositor's socket, so that while it sleeps it is the one reader of the
// socket: the entry thread then waits on its own wake-up and is woken only
// when events for its queue came, not for every frame callback and buffer
// release of the frame thread. A sleep of a frame period reads the socket
// at its end (input waits at most that long); a longer one wakes for any
// event. A frame callback that ends a hidden spell of
// the line wakes the timer at once (the compositor shows the line again).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "toolkit/port/clock.h"
#include "toolkit/port/wayland/display.h"

namespace kivo::port::wayland {

class WaylandClock : public Clock {
 public:
  explicit WaylandClock(WaylandDisplay& display);
  ~WaylandClock() override;

  int64_t now_ms() override;
  int64_t now_us() override;
  void sleep_us(int64_t us) override;
  int min_period_ms() override { return 1; }
  int start_scheduled(int64_t first_us, ScheduledCallback callback, void* user) override;
  void wake_scheduled(int handle) override;
  void stop_scheduled(int handle) override;
  bool is_virtual() override { return false; }
  // Stops every timer (before the connection goes).
  void stop_all();

  // Asked after each read of the socket by a sleeping timer: true when the
  // timers should run now (frames are wanted again). Set once, before any
  // timer starts.
  void set_frames_resumed(std::function<bool()> resumed) { frames_resumed_ = std::move(resumed); }

  struct Timer;

 private:
  WaylandDisplay& display_;
  const int64_t origin_ns_;
  std::function<bool()> frames_resumed_;
  std::mutex mutex_;
  std::map<int, std::unique_ptr<Timer>> timers_;
  int last_handle_ = 0;
};

}  // namespace kivo::port::wayland
