// Driving dialogs that wait for the user: steps run on the toolkit's timer
// while the dialog's own loop waits (virtual time moves on by itself
// there), and find the dialog's window on the virtual desktop.
#pragma once

#include <functional>
#include <vector>

#include "page_fixture.h"
#include "toolkit/core/runtime/runtime.h"

namespace kivo::test {

class Script {
 public:
  ~Script() { kvtimer_remove(reinterpret_cast<intptr_t>(this), 0); }
  // Runs `step` `ms` after the previous step (the first: after the dialog
  // started waiting); multiples of 10 ms.
  Script& then(int ms, std::function<void()> step) {
    steps_.push_back({ms, std::move(step)});
    if (steps_.size() == 1) arm();
    return *this;
  }
  bool finished() const { return next_ >= steps_.size(); }

 private:
  struct Step {
    int ms;
    std::function<void()> run;
  };
  void arm() { kvtimer_add(&Script::fire, reinterpret_cast<intptr_t>(this), steps_[next_].ms, 0); }
  static intptr_t fire(intptr_t object, int, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                       intptr_t) {
    auto* s = reinterpret_cast<Script*>(object);
    kvtimer_remove(object, 0);
    const size_t i = s->next_++;
    if (s->next_ < s->steps_.size()) s->arm();
    s->steps_[i].run();
    return 0;
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
};

class DialogTest : public PageTest {
 protected:
  // A dialog that is never answered would wait for ever: after a minute of
  // virtual time the program quits, which ends every wait, and the test fails.
  void SetUp() override {
    PageTest::SetUp();
    watchdog_.then(60000, [] {
      ADD_FAILURE() << "a dialog was still waiting after 60 s";
      kvquit();
    });
  }
  // The newest window on the desktop (the dialog while it waits).
  port::headless::WindowInfo dialog() {
    port::headless::WindowInfo info;
    ctl().window(ctl().newest_window(), info);
    return info;
  }
  // Clicks at (x, y) of the newest window's client area.
  void click_in_dialog(int x, int y, int button = 1) {
    const auto d = dialog();
    ctl().click(d.client.x + x, d.client.y + y, button);
  }

 private:
  Script watchdog_;
};

}  // namespace kivo::test
