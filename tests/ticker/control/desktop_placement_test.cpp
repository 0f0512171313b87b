// Desktop placement on the virtual desktop: the reserved strip, the window
// mover, screen size changes, the layers, the tray and auto-hide.
#include "ticker/control/desktop_placement.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/fake_watcher.h"
#include "ticker/core/log.h"
#include "ticker/display/line_fixture.h"
#include "toolkit/core/window/window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/headless/control.h"

namespace {

using kivo::port::Rect;
using kivo::port::TopLevelWindow;
using kivo::port::headless::control;
using kivo::port::headless::ForeignWindow;
using kivo::port::headless::WindowInfo;

class PlacementTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    DesktopPlacement = DesktopPlacementRecord{};
    // A 30-pixel panel at the bottom of the 1920 x 1080 screen.
    panel_ = control()->add_foreign({"panel", {0, 1050, 1920, 30}, 0x404040, false, true});
    ReadInitialWorkArea();
  }
  void TearDown() override {
    if (DesktopPlacement.reserved) RestoreWorkArea();
    LeaveTray();
    LineTest::TearDown();
  }
  std::string Log() {
    std::ifstream in(InAppData("vabrel.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  WindowInfo Info(kivo::port::WindowId id) {
    WindowInfo info;
    control()->window(id, info);
    return info;
  }
  kivo::port::WindowId Line() { return LineWindow.window.llwin.handle; }
  Rect WorkArea() { return kivo::port::backend().desktop().work_area(); }

  kivo::port::WindowId panel_ = 0;
};

TEST_F(PlacementTest, StripAtTheBottomFrom400AndAtTheTopBelow) {
  OpenLine();
  const int h = LineHeight();
  struct Case {
    int lineY;
    Rect area;
  } cases[] = {
      {400, {0, 0, 1920, 400}},
      {1000, {0, 0, 1920, 1000}},
      {399, {0, h + 2 * TickerSettings.yOffset, 1920, 1080 - h - 2 * TickerSettings.yOffset}},
      {0, {0, h + 2 * TickerSettings.yOffset, 1920, 1080 - h - 2 * TickerSettings.yOffset}},
  };
  for (const Case& c : cases) {
    TickerSettings.lineY = c.lineY;
    ReserveWorkArea(false);
    EXPECT_TRUE(DesktopPlacement.reserved);
    EXPECT_EQ(WorkArea(), c.area) << c.lineY;
  }
  RestoreWorkArea();
  EXPECT_FALSE(DesktopPlacement.reserved);
  EXPECT_EQ(WorkArea(), (Rect{0, 0, 1920, 1080}));
  const std::string log = Log();
  EXPECT_NE(log.find("change work area from: t=   0 b=1080 l=   0 r=1920"), std::string::npos) << log;
  EXPECT_NE(log.find("to:                    t=   0 b=1000 l=   0 r=1920"), std::string::npos);
  EXPECT_NE(log.find("restore original work area: t=0 b=1080 l=0 r=1920"), std::string::npos);
}

TEST_F(PlacementTest, WhereTheWorkAreaCanBeSetItIsSetDirectly) {
  kivo::port::headless::ScreenConfig screen;
  screen.work_area_settable = true;
  control()->set_screen(screen);
  ReadInitialWorkArea();
  OpenLine();
  TickerSettings.lineY = 1000;
  ReserveWorkArea(false);
  EXPECT_EQ(WorkArea(), (Rect{0, 0, 1920, 1000}));
  RestoreWorkArea();
  EXPECT_EQ(WorkArea(), (Rect{0, 0, 1920, 1080}));
}

TEST_F(PlacementTest, TheReservationFollowsTheLineWhenItOpensAgain) {
  TickerSettings.lineY = 1000;
  ReserveWorkArea(false);  // no window yet: nothing reserved on the desktop
  EXPECT_EQ(WorkArea(), (Rect{0, 0, 1920, 1080}));
  OpenLine();
  EXPECT_EQ(WorkArea(), (Rect{0, 0, 1920, 1000}));
  OpenScrollerWin();  // a settings change opens the line anew
  EXPECT_EQ(WorkArea(), (Rect{0, 0, 1920, 1000}));
}

TEST_F(PlacementTest, DockedLineTakesTheInitialWorkAreaNotItsOwnStrip) {
  TickerSettings.fixBottom = 1;
  OpenLine();
  const int y = TickerSettings.lineY;
  EXPECT_EQ(y, 1080 - LineHeight());
  ReserveWorkArea(false);
  OpenScrollerWin();
  EXPECT_EQ(TickerSettings.lineY, y) << "the line must not climb above its own strip";
}

TEST_F(PlacementTest, MoverDecidesByTheFourPixelRuleAndSkipsWhatItMustNotTouch) {
  // Reserved rows [40, 1000).
  auto window = [](const std::string& title, Rect r) {
    TopLevelWindow w;
    w.id = 7;
    w.title = title;
    w.rect = r;
    return w;
  };
  struct Case {
    const char* what;
    TopLevelWindow w;
    bool moves;
    Rect moved;
  } cases[] = {
      {"bottom 4 inside", window("Editor", {10, 100, 500, 904}), false, {}},
      {"bottom 5 inside", window("Editor", {10, 100, 500, 905}), true, {10, 100, 500, 900}},
      {"top 4 inside", window("Editor", {10, 36, 500, 300}), false, {}},
      {"top 5 inside", window("Editor", {10, 35, 500, 300}), true, {10, 40, 500, 295}},
      {"both", window("Editor", {0, 0, 1920, 1080}), true, {0, 40, 1920, 960}},
      {"wholly in the bottom strip", window("Clock", {10, 1010, 200, 60}), true, {10, 940, 200, 60}},
      {"wholly in the top strip", window("Clock", {10, 0, 200, 30}), true, {10, 40, 200, 30}},
      {"empty title", window("", {0, 0, 1920, 1080}), false, {}},
      {"another ticker line", window("Orvalune ScrollerWin", {0, 1000, 1920, 40}), false, {}},
      {"shell", window("Program Manager", {0, 0, 1920, 1080}), false, {}},
      {"no height", window("Editor", {0, 1000, 100, 0}), false, {}},
      {"bottom at 0", window("Editor", {0, -50, 100, 50}), false, {}},
  };
  for (const Case& c : cases) {
    Rect moved;
    EXPECT_EQ(PlanWindowMove(c.w, 40, 1000, moved), c.moves) << c.what;
    if (c.moves) {
      EXPECT_EQ(moved, c.moved) << c.what;
    }
  }
  // Windows the window manager places itself, and ours, are skipped.
  for (int flag = 0; flag < 6; ++flag) {
    TopLevelWindow w = window("Editor", {0, 0, 1920, 1080});
    w.minimised = flag == 0;
    w.ours = flag == 1;
    w.is_desktop = flag == 2;
    w.is_dock = flag == 3;
    w.maximised = flag == 4;
    w.full_screen = flag == 5;
    Rect moved;
    EXPECT_FALSE(PlanWindowMove(w, 40, 1000, moved)) << flag;
  }
}

TEST_F(PlacementTest, ReservingMovesOverlappingWindowsOutAndLogsThem) {
  const auto editor = control()->add_foreign({"Editor", {100, 500, 800, 560}});
  const auto small = control()->add_foreign({"Notes", {1000, 600, 300, 300}});
  OpenLine();
  TickerSettings.lineY = 1000;
  ReserveWorkArea(true);
  EXPECT_EQ(Info(editor).outer, (Rect{100, 500, 800, 500}));
  EXPECT_EQ(Info(small).outer, (Rect{1000, 600, 300, 300}));
  EXPECT_EQ(Info(panel_).outer, (Rect{0, 1050, 1920, 30})) << "a panel stays";
  EXPECT_NE(Log().find("move window: \"Editor\" top=500->500 bottom=1060->1000"), std::string::npos) << Log();
}

TEST_F(PlacementTest, WithoutOtherProgramsWindowsMoverAndRaiserSkipWithOneLogLine) {
  // A window system that shows a program none of the others' windows (Wayland).
  kivo::port::headless::ScreenConfig screen = control()->screen();
  screen.foreign_windows = false;
  control()->set_screen(screen);
  const auto editor = control()->add_foreign({"Editor", {100, 500, 800, 560}});
  TickerSettings.alwaysOnTop = 0;
  OpenLine();
  TickerSettings.lineY = 1000;
  ReserveWorkArea(true);
  ReserveWorkArea(true);
  EXPECT_TRUE(DesktopPlacement.reserved) << "the strip itself is still reserved";
  EXPECT_EQ(Info(editor).outer, (Rect{100, 500, 800, 560})) << "not moved";
  const auto cover = control()->add_foreign({"Screen saver", {0, 0, 1920, 1080}});
  control()->focus(cover);
  const int covered = Info(Line()).stacking;
  KeepOnTop();
  KeepOnTop();
  EXPECT_EQ(Info(Line()).stacking, covered) << "not raised";
  const std::string log = Log();
  struct Step {
    const char* line;
  };
  for (const Step step : {Step{"move windows out of the strip: not available here (no access to other programs' "
                               "windows), skipped"},
                          Step{"keep the line on top: not available here (no access to other programs' windows), "
                               "skipped"}}) {
    const size_t first = log.find(step.line);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(step.line, first + 1), std::string::npos) << "said once: " << step.line;
  }
  EXPECT_EQ(log.find("move window: \"Editor\""), std::string::npos);
}

TEST_F(PlacementTest, StripGivenBackOrNewScreenSizeReservesAgain) {
  TickerSettings.fixBottom = 1;
  OpenLine();
  ReserveWorkArea(false);
  const int h = LineHeight();
  EXPECT_EQ(WorkArea().height, 1080 - h);
  CheckDesktopSize();
  EXPECT_EQ(Log().find("Desktopsize was changed"), std::string::npos) << "nothing changed";

  // Another program gave the strip back.
  kivo::port::backend().desktop().release_strip(Line());
  CheckDesktopSize();
  EXPECT_NE(Log().find("Desktopsize was changed to 0 1080, resize again..."), std::string::npos) << Log();
  EXPECT_EQ(WorkArea().height, 1080 - h);

  // The screen grows: the docked line moves to the new bottom, as wide as the
  // screen, and reserves its strip there.
  kivo::port::headless::ScreenConfig screen;
  screen.width = 2560;
  screen.height = 1440;
  control()->set_screen(screen);
  CheckDesktopSize();
  EXPECT_EQ(TickerSettings.lineY, 1440 - h);
  EXPECT_EQ(Info(Line()).outer.y, 1440 - h);
  EXPECT_EQ(Info(Line()).client.width, 2560);
  EXPECT_EQ(WorkArea(), (Rect{0, 0, 2560, 1440 - h}));
  EXPECT_NE(Log().find("Desktopsize was changed to 0 1440, resize again..."), std::string::npos);
}

TEST_F(PlacementTest, LineFollowsItsMonitorAndGoesToThePrimaryOneWhenItsMonitorIsGone) {
  using kivo::port::headless::MonitorConfig;
  const MonitorConfig primary{"VIRTUAL-1", {0, 0, 1920, 1080}};
  kivo::port::headless::ScreenConfig screen;
  screen.width = 3200;
  screen.monitors = {primary, {"VIRTUAL-2", {1920, 0, 1280, 720}}};
  control()->set_screen(screen);
  TickerSettings.lineX = 100;
  TickerSettings.lineY = 200;
  OpenLine();
  ChangeDisplay(1);
  ASSERT_EQ(Info(Line()).client.x, 2020);
  struct Case {
    const char* name;
    std::vector<MonitorConfig> monitors;
    int displayIndex;
    int x, y;  // the line's corner afterwards
    const char* logged;
  } cases[] = {
      {"unchanged", {primary, {"VIRTUAL-2", {1920, 0, 1280, 720}}}, 1, 2020, 200, nullptr},
      {"moved", {primary, {"VIRTUAL-2", {0, 1080, 1280, 720}}}, 1, 100, 1280, "display 1 moved"},
      {"gone", {primary}, 0, 100, 200, "display 1 is gone, the line goes to the primary display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kivo::port::WindowId before = Line();
    screen.monitors = c.monitors;
    control()->set_screen(screen);
    FollowDisplayChanges();
    EXPECT_EQ(TickerSettings.displayIndex, c.displayIndex);
    EXPECT_EQ(Info(Line()).client.x, c.x);
    EXPECT_EQ(Info(Line()).client.y, c.y);
    if (!c.logged) {
      EXPECT_EQ(Line(), before) << "the line stays open as it was";
    } else {
      EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    }
  }
}

TEST_F(PlacementTest, DesktopLayerKeepsTheLineAboveTheDesktopBelowOtherWindows) {
  OpenLine();
  KeepOnDesktop();
  EXPECT_EQ(Info(Line()).layer, kivo::port::WindowLayer::OnDesktop);
  const auto desk = control()->add_foreign({"Desktop", {0, 0, 1920, 1080}, 0x336699, true});
  const auto editor = control()->add_foreign({"Editor", {0, 900, 800, 180}});
  control()->focus(editor);
  KeepOnDesktop();
  EXPECT_LT(Info(editor).stacking, Info(Line()).stacking) << "a normal window stays above";
  EXPECT_LT(Info(Line()).stacking, Info(desk).stacking) << "the desktop stays below";
  EXPECT_EQ(Info(Line()).layer, kivo::port::WindowLayer::OnDesktop);
}

TEST_F(PlacementTest, KeepOnTopRaisesTheCoveredLine) {
  TickerSettings.alwaysOnTop = 0;  // so that another window can cover it at all
  TickerSettings.resizeDesktop = 0;
  OpenLine();
  const auto cover = control()->add_foreign({"Screen saver", {0, 0, 1920, 1080}});
  control()->focus(cover);
  EXPECT_NE(Info(Line()).stacking, 0);
  KeepOnTop();
  EXPECT_EQ(Info(Line()).stacking, 0);
}

TEST_F(PlacementTest, TrayHidesAndBringsBackTheLine) {
  OpenLine();
  ResumeScrolling();
  ASSERT_TRUE(HideToTray(false));
  EXPECT_TRUE(TickerState.line.inTray);
  EXPECT_TRUE(TickerState.line.scrollSuspended);
  EXPECT_FALSE(Info(Line()).visible);
  const auto icons = control()->tray_icons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, "Vabrel");
  // A click on the icon shows the line and posts the window's tray code.
  ASSERT_TRUE(control()->click_tray(Line(), 1));
  int event = 0;
  for (int i = 0; i < 50 && event != LineWindow.window.trayCode; ++i) event = kvpollevent();
  ASSERT_EQ(event, LineWindow.window.trayCode);
  EXPECT_TRUE(Info(Line()).visible);
  RestoreFromTray();
  EXPECT_FALSE(TickerState.line.inTray);
  EXPECT_FALSE(TickerState.line.scrollSuspended);
  EXPECT_EQ(Info(Line()).title, kScrollerWinTitle);
  EXPECT_NE(Log().find("hide to tray"), std::string::npos);
  EXPECT_NE(Log().find("restore from tray"), std::string::npos);
}

TEST_F(PlacementTest, WithAWatcherOnTheBusTheIconIsAStatusNotifierItem) {
  kivo::test::FakeWatcher watcher;
  OpenLine();
  ResumeScrolling();
  ASSERT_TRUE(HideToTray(false));
  EXPECT_TRUE(control()->tray_icons().empty());  // not in the window system's tray
  for (int i = 0; i < 200 && watcher.items.empty(); ++i) {
    kvpump();
    watcher.Process();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(watcher.items.size(), 1u);
  // A middle click shows the line and leaves the middle button with the
  // tray code: the main loop then opens the settings window through the lock.
  ASSERT_TRUE(watcher.CallItem(watcher.items[0], "SecondaryActivate"));
  int event = 0;
  for (int i = 0; i < 400 && event != LineWindow.window.trayCode; ++i) {
    watcher.Process();
    event = kvpollevent();
    if (event != LineWindow.window.trayCode) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(event, LineWindow.window.trayCode);
  EXPECT_EQ(LineWindow.window.trayButton, KV_MSG_MBUTTONUP);
  EXPECT_TRUE(Info(Line()).visible);
}

TEST_F(PlacementTest, WithoutNotificationAreaTheLineStays) {
  kivo::port::headless::ScreenConfig screen;
  screen.tray = false;
  control()->set_screen(screen);
  OpenLine();
  ResumeScrolling();
  EXPECT_FALSE(HideToTray(false));
  EXPECT_FALSE(TickerState.line.inTray);
  EXPECT_FALSE(TickerState.line.scrollSuspended);
  EXPECT_TRUE(Info(Line()).visible);
  EXPECT_EQ(Info(Line()).title, kScrollerWinTitle);
  EXPECT_NE(Log().find("no notification area runs: the line stays on the screen"), std::string::npos);
}

TEST_F(PlacementTest, AutoHideCycle) {
  // Run 10, pause 5, from 08:00.
  struct Case {
    int hour, minute;
    bool visible;
  } cases[] = {{7, 59, true}, {8, 0, true}, {8, 9, true}, {8, 10, false}, {8, 14, false},
               {8, 15, true}, {8, 24, true}, {8, 25, false}, {23, 50, true}, {23, 59, false}, {0, 0, true}};
  for (const Case& c : cases)
    EXPECT_EQ(AutoHideVisibleAt(c.hour * 60 + c.minute, 8 * 60, 10, 5), c.visible) << c.hour << ":" << c.minute;
  EXPECT_FALSE(AutoHideVisibleAt(8 * 60 + 1, 8 * 60, 1, 1439)) << "a cycle longer than the day";
}

TEST_F(PlacementTest, AutoHideActsOnChangesOnly) {
  OpenLine();
  ResumeScrolling();
  TickerSettings.hideRunMinutes = 10;
  TickerSettings.hidePauseMinutes = 5;
  TickerSettings.hideStartHour = 8;
  EvaluateAutoHideAt(8 * 60 + 9);
  EXPECT_FALSE(TickerState.line.inTray);
  EvaluateAutoHideAt(8 * 60 + 10);
  EXPECT_TRUE(TickerState.line.inTray);
  EXPECT_FALSE(Info(Line()).visible);
  // The user brought it back: the schedule leaves it until it changes.
  ShowLineFromTray();
  EvaluateAutoHideAt(8 * 60 + 11);
  EXPECT_FALSE(TickerState.line.inTray);
  EvaluateAutoHideAt(8 * 60 + 15);
  EXPECT_FALSE(TickerState.line.inTray);
  EvaluateAutoHideAt(8 * 60 + 25);
  EXPECT_TRUE(TickerState.line.inTray);
  EvaluateAutoHideAt(8 * 60 + 30);
  EXPECT_FALSE(TickerState.line.inTray);
  EXPECT_TRUE(Info(Line()).visible);
  EXPECT_TRUE(control()->tray_icons().empty());
  // Switched off: a run or a pause of 0.
  TickerSettings.hidePauseMinutes = 0;
  EvaluateAutoHideAt(8 * 60 + 40);
  EXPECT_FALSE(TickerState.line.inTray);
}

}  // namespace
