// The part the fixtures of real window-system backends share: windows the
// test opens (destroyed by the fixture), the events they receive, and a
// pump that dispatches the backend's events until a condition holds.
#pragma once

#include "support/test_support.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/display.h"
#include "toolkit/port/windows.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace kivo::test {

class WindowEventsTest : public ::testing::Test {
 protected:
  port::Backend& backend() { return port::backend(); }
  port::Windows& windows() { return port::backend().windows(); }

  struct Received {
    port::WindowId window;
    port::WindowEvent event;
  };
  static void record(void* user, port::WindowId window, const port::WindowEvent& event) {
    static_cast<WindowEventsTest*>(user)->events_.push_back({window, event});
  }

  // A window spec whose events are recorded in events_.
  port::WindowSpec spec(int x, int y, int width, int height, const std::string& title = "kivo test") {
    port::WindowSpec s;
    s.x = x;
    s.y = y;
    s.width = width;
    s.height = height;
    s.title = title;
    s.handler = &WindowEventsTest::record;
    s.user = this;
    return s;
  }
  port::WindowId open(const port::WindowSpec& s) {
    const port::WindowId w = windows().create(s);
    if (w) opened_.push_back(w);
    return w;
  }
  void close_window(port::WindowId w) {
    windows().destroy(w);
    std::erase(opened_, w);
  }
  void destroy_opened() {
    for (port::WindowId w : opened_) windows().destroy(w);
    opened_.clear();
  }

  // Dispatches the backend's events until `done` holds or time runs out.
  bool pump_until(const std::function<bool()>& done, int timeout_ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    auto& display = port::backend().display();
    for (;;) {
      before_pump();
      display.flush();
      while (display.dispatch_one()) {
      }
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      display.wait_pending(10);
    }
  }
  void pump_for(int ms) {
    pump_until([] { return false; }, ms);
  }
  // Runs before each round of the pump (a fixture with a connection of its
  // own lets the server catch up with it there).
  virtual void before_pump() {}

  // Events of one window of the given types, in order.
  std::vector<port::WindowEvent> of(port::WindowId w, std::initializer_list<port::WindowEvent::Type> types) const {
    std::vector<port::WindowEvent> out;
    for (const auto& r : events_) {
      if (r.window != w) continue;
      for (auto t : types)
        if (r.event.type == t) out.push_back(r.event);
    }
    return out;
  }

  std::vector<Received> events_;
  std::vector<port::WindowId> opened_;
};

}  // namespace kivo::test
