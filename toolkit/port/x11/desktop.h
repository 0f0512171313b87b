// The Desktop service of the x11 backend: the work area (kept until the
// root window's properties say it changed), struts, and other programs'
// top-level windows through EWMH.
#pragma once

#include <X11/Xlib.h>

#include "toolkit/port/desktop.h"
#include "toolkit/port/x11/display.h"
#include "toolkit/port/x11/monitors.h"
#include "toolkit/port/x11/windows.h"

namespace kivo::port::x11 {

class X11Desktop : public Desktop {
 public:
  X11Desktop(X11Display& display, X11Windows& windows, X11Monitors& monitors);
  ~X11Desktop() override;

  Rect work_area() override;
  bool reserve_strip(WindowId window, Edge edge, int thickness, int start, int end) override;
  void release_strip(WindowId window) override;
  bool set_work_area(const Rect& area) override;
  std::vector<TopLevelWindow> top_levels() override;
  bool move_foreign(WindowId window, const Rect& rect) override;
  WindowId window_at(int x, int y) override;
  bool bring_to_front(WindowId window) override;
  WindowId foreground() override;
  bool pointer_position(int& x, int& y) override;
  // From the crossing events of our windows; a look at the server only
  // while a grab hides them.
  bool pointer_over(WindowId window) override;

  // The window manager derives the work area from struts.
  bool can_reserve();
  // The window manager lists the managed windows.
  bool lists_windows();

 private:
  // The managed window inside a child of the root window (the frame), or
  // the child itself when nothing inside is managed.
  ::Window client_of(::Window frame);
  bool managed(::Window w);
  // The managed window under a point inside the frame.
  ::Window client_at(::Window frame, int x, int y);
  bool frame_extents(::Window window, int extents[4]);
  Rect primary_bounds();
  // True while the work area read last still holds: no change of the root's
  // work-area or current-desktop property was dispatched or is queued.
  bool work_area_current();
  bool changes_work_area(const XEvent& event) const;

  X11Display& display_;
  X11Windows& windows_;
  X11Monitors& monitors_;  // the kept monitor list: no round trips for the primary bounds
  ::Display* dpy_;
  const Atoms& atoms_;
  // window_at's last answer: the topmost child of the root at the point and
  // its client.
  ::Window last_top_ = None;
  ::Window last_client_ = None;
  // The window manager's work area as read last (before the cut to the
  // primary monitor), kept until the root's properties change.
  Rect raw_work_area_{};
  bool work_area_known_ = false;
  bool work_area_published_ = false;  // the window manager publishes one
  int filter_id_ = 0;
};

}  // namespace kivo::port::x11
