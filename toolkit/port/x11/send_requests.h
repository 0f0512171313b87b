// Sending Xlib's buffered requests without reading the connection.
#pragma once

#include <X11/Xlib.h>

namespace kivo::port::x11 {

// Writes the requests Xlib holds to the server, as XFlush does, but does not
// then read what the server sent: XFlush follows the write with reads of the
// socket (two failed reads when nothing came), which a thread that flushes
// once a frame pays every frame. Events and replies are read by the event
// loop, which polls the socket anyway. Any thread.
void send_requests(::Display* dpy);

}  // namespace kivo::port::x11
