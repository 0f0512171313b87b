// The line's pointer handling meets the settings window: the right button
// on the line opens it, and dragging the line keeps its position page in
// step and gives a docked line's strip back.
#include "settings_fixture.h"
#include "ticker/app/pointer_handling.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/desktop.h"

namespace {

class LinePointerTest : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    PointerState = PointerStateRecord{};
  }
  // Dispatches what was injected: codes go to the settings window while it
  // is open and to the line's handler, as in the main loop.
  void DeliverToBoth() {
    for (int round = 0; round < 4; ++round) {
      do {
        kvpump();
      } while (kvtick_pending() > 0);
      if (!kvqueued()) return;
      while (kvqueued()) {
        const int code = kvpollevent();
        if (TickerState.main.settingsOpen) settingsEvent(code);
        HandleLineEvent(code);
      }
    }
  }
  int LineLeft() { return kvllgui_clientx(&LineWindow.window.llwin); }
  int LineTop() { return kvllgui_clienty(&LineWindow.window.llwin); }
};

TEST_F(LinePointerTest, RightButtonOnTheLineOpensTheSettingsWindow) {
  ASSERT_FALSE(TickerState.main.settingsOpen);
  ctl().click(LineLeft() + 20, LineTop() + 5, 3);
  DeliverToBoth();
  EXPECT_TRUE(TickerState.main.settingsOpen);
}

TEST_F(LinePointerTest, DraggingTheLineKeepsThePositionPageInStep) {
  OpenPage(1);
  Click("btFixBottom");
  ASSERT_TRUE(DesktopPlacement.reserved);
  ASSERT_EQ(Page().getValue("btFixBottom"), 1);
  const int x0 = TickerSettings.lineX, y0 = TickerSettings.lineY;
  ctl().move_pointer(LineLeft() + 30, LineTop() + 5);
  ctl().press(1);
  DeliverToBoth();
  // A user's drag arrives as many small moves.
  for (int step = 1; step <= 10; ++step) {
    ctl().move_pointer(LineLeft() + 30 + 3, LineTop() + 5 - 6);
    DeliverToBoth();
  }
  ctl().release(1);
  DeliverToBoth();
  EXPECT_EQ(TickerSettings.lineX, x0 + 30);
  EXPECT_EQ(TickerSettings.lineY, y0 - 60);
  EXPECT_EQ(TickerSettings.resizeDesktop, 0);
  EXPECT_FALSE(DesktopPlacement.reserved);
  EXPECT_EQ(kivo::port::backend().desktop().work_area(), (kivo::port::Rect{0, 0, 1366, 768}));
  EXPECT_EQ(Page().getValue("btFixBottom"), 0);
  EXPECT_EQ(Page().getValue("cbResizeDesktop"), 0);
  EXPECT_EQ(Page().getValue("udX"), TickerSettings.lineX);
  EXPECT_EQ(Page().getValue("udY"), TickerSettings.lineY);
  EXPECT_EQ(Page().getValue("slY"), TickerSettings.lineY * 100 / 768);
}

}  // namespace
