// The entry thread sleeps on the X connection; another thread's call (the
// frame clock presenting the line waits for a reply) may read the entry
// thread's events into Xlib's queue meanwhile, and the socket then shows
// nothing. The sleep must still end for them. Runs under TSan too.
#include "../x11_fixture.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "toolkit/port/x11/display.h"

namespace kivo::test {
namespace {

class QueuedEventsWake : public X11Test {};

XEvent CloseRequest(::Display* dpy, port::WindowId w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = dpy;
  e.xclient.window = ::Window(w);
  e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  return e;
}

TEST_F(QueuedEventsWake, EntryThreadReactsToEventsAnotherThreadLeftQueued) {
  const port::WindowId w = open(spec(100, 100, 200, 40));
  ASSERT_NE(w, 0u);
  windows().show(w);
  pump_for(200);
  events_.clear();
  port::Surface* surface = backend().surfaces().create(200, 40);
  ASSERT_NE(surface, nullptr);
  auto& display = backend().display();
  ::Display* connection = dynamic_cast<port::x11::X11Display&>(display).connection();

  // The frame clock's part, on its own thread: a moment after the entry
  // thread went to sleep, an event lands in Xlib's queue without passing
  // the socket (as when a round trip read it), then the line is presented.
  constexpr int kRequests = 50;
  std::atomic<int> asked{0};
  std::atomic<bool> stop{false};
  std::thread frame_thread([&] {
    for (int sent = 0; sent < kRequests; ++sent) {
      while (asked.load() <= sent && !stop.load()) std::this_thread::yield();
      if (stop.load()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      XEvent e = CloseRequest(connection, w);
      XPutBackEvent(connection, &e);
      windows().present(w, *surface, 0, 0, 200, 40, 0, 0, true);
    }
  });

  // A watchdog sends a request through the socket when one was not handled
  // within a generous time: the entry thread's wait then ends anyway, and
  // the test sees that it needed the help.
  ::Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  std::mutex mutex;
  std::condition_variable changed;
  int handled = 0, rescues = 0;
  bool finished = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    while (!finished) {
      const int seen = handled;
      if (!changed.wait_for(lock, std::chrono::seconds(5), [&] { return finished || handled != seen; })) {
        ++rescues;
        XEvent e = CloseRequest(peer, w);
        XSendEvent(peer, ::Window(w), False, NoEventMask, &e);
        XFlush(peer);
      }
    }
  });

  for (int i = 0; i < kRequests; ++i) {
    asked.store(i + 1);
    // Sleep as the idle loop does when no timer is near.
    while (count(w, port::WindowEvent::CloseRequest) <= i) {
      display.wait_pending(600000);
      while (display.dispatch_one()) {
      }
    }
    std::lock_guard lock(mutex);
    ++handled;
    changed.notify_all();
  }
  {
    std::lock_guard lock(mutex);
    finished = true;
    changed.notify_all();
  }
  watchdog.join();
  stop.store(true);
  frame_thread.join();
  XCloseDisplay(peer);
  backend().surfaces().destroy(surface);
  EXPECT_EQ(rescues, 0) << "the entry thread slept through events another thread had queued";
}

}  // namespace
}  // namespace kivo::test
