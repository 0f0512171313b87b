// The blinking text cursor of the line input and the editors: a 500 ms
// timer that switches the cursor on and off and has its control redraw
// itself (KV_CHILD_REDRAW). Entry thread only.
#pragma once

#include <cstdint>

class kvControl;

constexpr int kvblink_ms = 500;

class kvBlink {
 public:
  kvBlink() = default;
  ~kvBlink() { stop(); }
  kvBlink(const kvBlink&) = delete;
  kvBlink& operator=(const kvBlink&) = delete;

  // Shows the cursor and toggles it every kvblink_ms from now on.
  void start(kvControl* owner);
  // Stops toggling; the cursor counts as shown.
  void stop();
  // Shows the cursor for a full period (after typing or moving it).
  void show() { on_ = true; }
  bool on() const { return on_; }

 private:
  static intptr_t tick(intptr_t object, int code, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                       intptr_t, intptr_t);
  kvControl* owner_ = nullptr;
  bool on_ = true;
  bool running_ = false;
};
