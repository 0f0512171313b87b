// kvWindow pages on a real X server: a fresh toolkit per test, a window made
// after the reset (so its codes differ from those of the controls), opened
// with the focus, and pumping that collects the posted codes.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/core/config/config.h"
#include "toolkit/core/window/window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/x11/x11_fixture.h"
#include "toolkit/widgets/views/views.h"

namespace kivo::test {

class WidgetX11Test : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFailure()) return;  // no X server (or a required one did not answer)
    kvruntime_reset();
    kivo::core::reset_llgui();
    kivo::widgets::reset_framework();
    kvpollevent();  // the application fetches events: kvquit only clears the running flag
    window_ = std::make_unique<kvWindow>();
  }
  void TearDown() override {
    window_.reset();
    kivo::widgets::reset_framework();
    kivo::core::reset_llgui();
    X11Test::TearDown();
  }
  kvWindow& win() { return *window_; }
  port::Rect client() { return windows().client_rect(window_->llwin.handle); }

  // Creates the window, gives it the focus, waits for the window manager's
  // frame (titled windows) and drains what opening posted.
  void open(const char* configuration) {
    ASSERT_TRUE(window_->create("%s", configuration));
    windows().activate(window_->llwin.handle);
    ASSERT_TRUE(pump_until([&] { return backend().desktop().foreground() == window_->llwin.handle; }));
    if (!window_->title.empty() && !kvcfgstr_lookup_flag(configuration, "notitle")) {
      ASSERT_TRUE(pump_until([&] { return client().y > windows().outer_rect(window_->llwin.handle).y; }));
    }
    pump_for(100);
    kvpump();
    while (kvqueued()) kvpollevent();
  }
  // Pumps the toolkit, keeping what it posts in posted_, until done.
  bool settle(const std::function<bool()>& done, int timeout_ms = 3000) {
    return pump_until(
        [&] {
          kvpump();
          while (kvqueued()) posted_.push_back(kvpollevent());
          return done();
        },
        timeout_ms);
  }
  bool wait_code(int code, int timeout_ms = 3000) {
    return settle([&] { return std::find(posted_.begin(), posted_.end(), code) != posted_.end(); }, timeout_ms);
  }

  std::unique_ptr<kvWindow> window_;
  std::vector<int> posted_;
};

}  // namespace kivo::test
