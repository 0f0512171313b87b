// The desktop on Wayland: the work area is the output less the strips our
// layer surfaces reserve; a reserved strip is a layer surface's exclusive
// zone. What Wayland gives no client (other programs' windows, the window at
// a point, the global pointer position, moving or raising windows) answers
// "not available"; whether the pointer is on one of our windows comes from
// the pointer's enter and leave.
#pragma once

#include "toolkit/port/desktop.h"
#include "toolkit/port/wayland/display.h"
#include "toolkit/port/wayland/seat.h"
#include "toolkit/port/wayland/windows.h"

namespace kivo::port::wayland {

class WaylandDesktop : public Desktop {
 public:
  WaylandDesktop(WaylandDisplay& display, WaylandWindows& windows, WaylandSeat& seat)
      : display_(display), windows_(windows), seat_(seat) {}
  Rect work_area() override;
  bool reserve_strip(WindowId window, Edge edge, int thickness, int start, int end) override;
  void release_strip(WindowId window) override { windows_.undock(window); }
  bool set_work_area(const Rect&) override { return false; }
  std::vector<TopLevelWindow> top_levels() override { return {}; }
  bool move_foreign(WindowId, const Rect&) override { return false; }
  WindowId window_at(int, int) override { return 0; }
  bool bring_to_front(WindowId) override { return false; }
  WindowId foreground() override { return 0; }
  bool pointer_position(int&, int&) override { return false; }
  bool pointer_over(WindowId window) override { return window && seat_.pointer_window() == window; }

 private:
  WaylandDisplay& display_;
  WaylandWindows& windows_;
  WaylandSeat& seat_;
};

}  // namespace kivo::port::wayland
