// The hover handling on the virtual desktop: the pointer entering and
// leaving the line, another window over the line under the pointer, the
// line brought to the front, full screen.
#include "ticker/app/hover.h"

#include "ticker/display/line_fixture.h"
#include "toolkit/core/window/window.h"
#include "toolkit/port/desktop.h"
#include "toolkit/port/headless/control.h"

namespace {

using kivo::port::WindowId;
using kivo::port::headless::control;

class HoverTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    TickerSettings.alwaysOnTop = 0;  // another window may cover it
    OpenLine();
    line = LineWindow.window.llwin.handle;
    ASSERT_NE(line, 0u);
    left = kvllgui_clientx(&LineWindow.window.llwin);
    top = kvllgui_clienty(&LineWindow.window.llwin);
  }
  void TearDown() override {
    for (WindowId w : foreign) control()->remove_foreign(w);
    LineTest::TearDown();
  }
  // Another program's window over the client point (x, y) of the line; it
  // has the focus.
  WindowId Cover(int x, int y) {
    kivo::port::headless::ForeignWindow w;
    w.title = "editor";
    w.rect = {left + x - 20, top + y - 5, 40, 30};
    const WindowId id = control()->add_foreign(w);
    control()->focus(id);
    foreign.push_back(id);
    return id;
  }
  // The hover check with a pause left from before.
  int Hover() {
    TickerState.handOver.pauseCountdown = 123;
    HandleHover();
    return TickerState.handOver.pauseCountdown;
  }
  WindowId Foreground() { return kivo::port::backend().desktop().foreground(); }

  WindowId line = 0;
  int left = 0, top = 0;
  std::vector<WindowId> foreign;
};

TEST_F(HoverTest, PointerOnTheLinePausesItUntilItLeaves) {
  control()->move_pointer(left - 30, top + 5);
  EXPECT_EQ(Hover(), 0) << "beside the line";
  control()->move_pointer(left + 50, top + 5);
  EXPECT_EQ(Hover(), kHoverPauseMs) << "entered";
  EXPECT_EQ(Hover(), kHoverPauseMs) << "resting";
  control()->move_pointer(left + 50, top - 40);
  EXPECT_EQ(Hover(), 0) << "left above";
  control()->move_pointer(left + 10, top + 2);
  EXPECT_EQ(Hover(), kHoverPauseMs) << "back";
}

TEST_F(HoverTest, AnotherWindowOverTheLineUnderThePointerEndsThePause) {
  control()->move_pointer(left + 50, top + 5);
  const WindowId editor = Cover(50, 5);
  EXPECT_EQ(Hover(), 0);
  EXPECT_EQ(Foreground(), editor) << "a covered line is not brought forward";
  // Elsewhere on the line the pointer rests on the line again.
  control()->move_pointer(left + 200, top + 5);
  EXPECT_EQ(Hover(), kHoverPauseMs);
  control()->move_pointer(left + 50, top + 5);
  EXPECT_EQ(Hover(), kHoverPauseMs) << "the line came to the front over the other window";
  // The other window gone, the pointer at the same place stays on the line.
  control()->remove_foreign(editor);
  foreign.clear();
  Cover(300, 5);
  EXPECT_EQ(Hover(), kHoverPauseMs);
}

TEST_F(HoverTest, TheLineComesToTheFrontWhenAnotherWindowHasTheFocus) {
  struct Case {
    const char* what;
    bool fullScreen;
    int pause;
  } cases[] = {{"a line", false, kHoverPauseMs}, {"a full-screen line never rests", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TickerSettings.fullScreen = c.fullScreen ? 1 : 0;
    const WindowId editor = Cover(300, 5);  // elsewhere on the line
    ASSERT_EQ(Foreground(), editor);
    control()->move_pointer(left + 50, top + 5);
    EXPECT_EQ(Hover(), c.pause);
    EXPECT_EQ(Foreground(), line);
  }
}

TEST_F(HoverTest, WithoutOtherProgramsWindowsTheLinePausesAndTakesTheNextClick) {
  // As on Wayland: the compositor keeps the line in its layer and never
  // gives it the focus; bringing it forward with a click of our own would
  // swallow the user's click (its link) on every hover.
  kivo::port::headless::ScreenConfig screen = control()->screen();
  screen.foreign_windows = false;
  control()->set_screen(screen);
  OpenLine();
  line = LineWindow.window.llwin.handle;
  control()->move_pointer(kvllgui_clientx(&LineWindow.window.llwin) + 50, kvllgui_clienty(&LineWindow.window.llwin) + 5);
  TickerState.main.ignoreNextClick = false;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Hover(), kHoverPauseMs);
  EXPECT_FALSE(TickerState.main.ignoreNextClick);
}

}  // namespace
