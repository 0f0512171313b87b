// Pointer shapes from the cursor theme (libwayland-cursor).
#pragma once

#include "toolkit/port/cursors.h"
#include "toolkit/port/wayland/seat.h"

namespace kivo::port::wayland {

class WaylandCursors : public Cursors {
 public:
  explicit WaylandCursors(WaylandSeat& seat) : seat_(seat) {}
  void set(PointerShape shape) override;

 private:
  WaylandSeat& seat_;
};

}  // namespace kivo::port::wayland
