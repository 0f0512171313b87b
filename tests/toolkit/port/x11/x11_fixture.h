// Shared fixture of the x11 backend tests: the backend under test, a second
// plain X connection to look at what the server really has, and XTest
// input as a user would give it.
#pragma once

// gtest first: Xlib's macros (None, Bool, Status) would break its headers.
#include "support/test_support.h"
#include "toolkit/port/window_events_fixture.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"
#include "toolkit/port/cursors.h"
#include "toolkit/port/desktop.h"
#include "toolkit/port/monitors.h"
#include "toolkit/port/surfaces.h"
#include "toolkit/port/synthetic_input.h"
#include "toolkit/port/tray.h"
#include "toolkit/port/display.h"
#include "toolkit/port/windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace kivo::test {

class X11Test : public WindowEventsTest {
 protected:
  void SetUp() override {
    KIVO_X11_OR_SKIP();
    raw_ = XOpenDisplay(nullptr);
    ASSERT_NE(raw_, nullptr);
    root_ = DefaultRootWindow(raw_);
    // Start every test with the pointer in a corner no window uses.
    XTestFakeMotionEvent(raw_, -1, 1900, 1060, CurrentTime);
    XSync(raw_, False);
  }
  void TearDown() override {
    destroy_opened();
    if (raw_) XCloseDisplay(raw_);
  }

  // Opens a window and waits until it has the keyboard focus.
  port::WindowId open_focused(const port::WindowSpec& s) {
    const port::WindowId w = open(s);
    if (!w) return 0;
    windows().activate(w);
    pump_until([&] { return has_event(w, port::WindowEvent::FocusGained); });
    events_.clear();
    return w;
  }

  // What the plain connection asked is done before each round of the pump.
  void before_pump() override { XSync(raw_, False); }

  bool has_event(port::WindowId w, port::WindowEvent::Type type) const {
    for (const auto& r : events_)
      if (r.window == w && r.event.type == type) return true;
    return false;
  }
  int count(port::WindowId w, port::WindowEvent::Type type) const {
    int n = 0;
    for (const auto& r : events_) n += r.window == w && r.event.type == type;
    return n;
  }
  // ---- The server's view, through the plain connection ---------------------
  Atom atom(const char* name) { return XInternAtom(raw_, name, False); }

  std::vector<long> longs(::Window w, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(raw_, w, atom(property), 0, 1 << 20, False, AnyPropertyType, &type, &format, &n, &after,
                           &data) == Success &&
        data && format == 32) {
      const long* v = reinterpret_cast<const long*>(data);
      out.assign(v, v + n);
    }
    if (data) XFree(data);
    return out;
  }
  std::string text(::Window w, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(raw_, w, atom(property), 0, 1 << 16, False, AnyPropertyType, &type, &format, &n, &after,
                           &data) == Success &&
        data && format == 8)
      out.assign(reinterpret_cast<const char*>(data), n);
    if (data) XFree(data);
    return out;
  }
  bool has_state(::Window w, const char* state) {
    for (long a : longs(w, "_NET_WM_STATE"))
      if (Atom(a) == atom(state)) return true;
    return false;
  }
  // Waits (dispatching our events) until a property of a window says what we expect.
  bool wait_property(const std::function<bool()>& check, int timeout_ms = 3000) {
    return pump_until(check, timeout_ms);
  }

  // Another program's window, created on the plain connection and mapped,
  // placed where asked (optionally of a _NET_WM_WINDOW_TYPE).
  ::Window create_foreign(int x, int y, int w, int h, const std::string& title, const char* type = nullptr) {
    const ::Window id = XCreateSimpleWindow(raw_, root_, x, y, unsigned(w), unsigned(h), 0, 0, 0x808080);
    XStoreName(raw_, id, title.c_str());
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = USPosition | USSize | PWinGravity;
    hints->x = x;
    hints->y = y;
    hints->width = w;
    hints->height = h;
    hints->win_gravity = NorthWestGravity;
    XSetWMNormalHints(raw_, id, hints);
    XFree(hints);
    if (type) {
      const Atom t = atom(type);
      XChangeProperty(raw_, id, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&t), 1);
    }
    XMapWindow(raw_, id);
    XSync(raw_, False);
    return id;
  }

  // ---- Input through XTest -------------------------------------------------
  void move_pointer(int x, int y) {
    XTestFakeMotionEvent(raw_, -1, x, y, CurrentTime);
    XSync(raw_, False);
  }
  void button(int b, bool down) {
    XTestFakeButtonEvent(raw_, unsigned(b), down ? True : False, CurrentTime);
    XSync(raw_, False);
  }
  void click(int x, int y, int b = 1) {
    move_pointer(x, y);
    button(b, true);
    button(b, false);
  }
  void key(KeySym keysym, bool down) {
    const KeyCode code = XKeysymToKeycode(raw_, keysym);
    ASSERT_NE(code, 0) << "no key for keysym " << keysym;
    XTestFakeKeyEvent(raw_, code, down ? True : False, CurrentTime);
    XSync(raw_, False);
  }
  void tap(KeySym keysym) {
    key(keysym, true);
    key(keysym, false);
  }

  ::Display* raw_ = nullptr;
  ::Window root_ = None;
};

}  // namespace kivo::test
