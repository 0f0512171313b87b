// Pointer shapes by their names in the cursor theme.
#include "toolkit/port/wayland/cursors.h"

namespace kivo::port::wayland {

void WaylandCursors::set(PointerShape shape) {
  switch (shape) {
    case PointerShape::Arrow: seat_.set_cursor("left_ptr"); break;
    case PointerShape::Hand: seat_.set_cursor("hand2"); break;
    case PointerShape::IBeam: seat_.set_cursor("xterm"); break;
    case PointerShape::Wait: seat_.set_cursor("watch"); break;
    case PointerShape::Cross: seat_.set_cursor("crosshair"); break;
    case PointerShape::SizeHorizontal: seat_.set_cursor("sb_h_double_arrow"); break;
    case PointerShape::SizeVertical: seat_.set_cursor("sb_v_double_arrow"); break;
  }
}

}  // namespace kivo::port::wayland
