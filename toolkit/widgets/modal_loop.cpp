#include "toolkit/widgets/modal_loop.h"

#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/display.h"

bool kvmodal_loop(const bool& done) {
  const bool outer = kvmodal_wait_mark(true);
  auto& display = kivo::port::backend().display();
  while (!done && kvrunning()) {
    kvpump();
    if (done) break;
    // Up to 1 ms for the window system; an event ends the wait early.
    display.wait_pending(1);
  }
  kvmodal_wait_mark(outer);
  return kvrunning();
}
