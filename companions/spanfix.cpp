// spanfix: gives the desktop back the strip at the top of the screen that a
// ticker killed while docked there left reserved. The bottom edge is left
// as it is. Where the window system derives the work area from the
// windows' own reservations (X11 struts), the strip went with the window
// and there is nothing to repair.
#include <cstdio>

#include "toolkit/port/backend.h"
#include "toolkit/port/desktop.h"

void kvmain() {
  kivo::port::Desktop& desktop = kivo::port::backend().desktop();
  kivo::port::Rect area = desktop.work_area();
  area.height += area.y;  // the top moves to 0, the bottom stays
  area.y = 0;
  if (!desktop.set_work_area(area))
    std::printf("spanfix: the work area follows the windows' own reservations here; nothing to repair\n");
}
