// Xlib's internal header gives the buffer's writer (_XSend) and the display
// lock; both are part of its interface for extension libraries.
#include "toolkit/port/x11/send_requests.h"

#include <X11/Xlibint.h>

namespace kivo::port::x11 {

void send_requests(::Display* dpy) {
  LockDisplay(dpy);
  // Returns at once when the buffer is empty.
  _XSend(dpy, nullptr, 0);
  UnlockDisplay(dpy);
}

}  // namespace kivo::port::x11
