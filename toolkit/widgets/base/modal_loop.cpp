#include "toolkit/widgets/base/modal_loop.h"

#include "toolkit/core/runtime/runtime.h"

bool kvmodal_loop(const bool& done) {
  const bool outer = kvmodal_wait_mark(true);
  while (!done && kvrunning()) {
    kvpump();
    if (done) break;
    // Until the next timer is due; an event ends the wait early.
    kvidle_wait();
  }
  kvmodal_wait_mark(outer);
  return kvrunning();
}
