// Work area and reserved strips on Wayland.
#include "toolkit/port/wayland/desktop.h"

namespace kivo::port::wayland {

Rect WaylandDesktop::work_area() {
  const auto outputs = display_.outputs();
  if (outputs.empty()) return {0, 0, display_.screen_width(), display_.screen_height()};
  return windows_.work_area(outputs.front());
}

bool WaylandDesktop::reserve_strip(WindowId window, Edge edge, int thickness, int, int) {
  // The strip spans the output the layer surface is on; thickness counts
  // from the screen's edge, as the toolkit gives it.
  return windows_.dock(window, edge, thickness);
}

}  // namespace kivo::port::wayland
