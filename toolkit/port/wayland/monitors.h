// Monitors on Wayland: wl_output with xdg-output for logical positions. The
// "vertical blank" is the compositor's frame callback on the window the
// frame thread presents with present_on_vblank, timed by the compositor's
// presentation feedback where it gives it; there is no scan line.
#pragma once

#include "toolkit/port/monitors.h"
#include "toolkit/port/wayland/display.h"
#include "toolkit/port/wayland/windows.h"

namespace kivo::port::wayland {

class WaylandMonitors : public Monitors {
 public:
  WaylandMonitors(WaylandDisplay& display, WaylandWindows& windows) : display_(display), windows_(windows) {}
  std::vector<MonitorInfo> list() override;
  // Waits for the compositor's next frame callback, at most a few refresh
  // periods (a hidden surface gets none): false then, and the caller paces
  // by the clock.
  bool wait_vblank(int index) override;
  bool vblank_timing(int index, VblankTiming& timing) override;
  int scan_line(int) override { return -1; }

 private:
  double refresh_hz(int index);
  WaylandDisplay& display_;
  WaylandWindows& windows_;
};

}  // namespace kivo::port::wayland
