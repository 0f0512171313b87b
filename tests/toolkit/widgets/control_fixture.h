// Controls on the headless desktop: a borderless window at the screen's
// corner (client, page and screen coordinates agree) whose standard view is
// the current host, and helpers to count fired codes and look at pixels.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/widgets/views/views.h"
#include "widget_fixture.h"

namespace kivo::test {

class ControlTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // Made after the fresh start, so its codes differ from the controls'.
    win = std::make_unique<kvWindow>();
    ASSERT_TRUE(win->create("Test,x=0,y=0,xs=%d,ys=%d,notitle", window_width, window_height));
    go_live();
    events();
  }
  void TearDown() override {
    win.reset();
    WidgetTest::TearDown();
  }
  static int count(const std::vector<int>& got, int code) { return int(std::count(got.begin(), got.end(), code)); }
  // Screen pixels of the colour inside (x, y, w, h).
  int pixels(int x, int y, int w, int h, int colour) {
    return matching(x, y, w, h, [colour](int c) { return c == colour; });
  }
  template <class Test>
  int matching(int x, int y, int w, int h, Test test) {
    int n = 0;
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px) n += test(ctl().screen_pixel(px, py)) ? 1 : 0;
    return n;
  }
  // Delivers events and lets the refresh tick put drawings on the screen.
  void settle() {
    events();
    advance_ms(250);
    events();
  }
  std::unique_ptr<kvWindow> win;
  int window_width = 400, window_height = 300;
};

}  // namespace kivo::test
