// The settings window's frame: where it opens, its title and status bar,
// the main tab bar and the page rows, dragging, resizing, minimising, the
// close actions and slave mode.
#include <filesystem>
#include <functional>

#include "settings_fixture.h"
#include "ticker/control/settings_file.h"
#include "ticker/core/status.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/settings/settings_tab.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/display.h"
#include "toolkit/widgets/controls/controls.h"

using kivo::port::Key;

TEST(SettingsPlacement, FirstOpeningKeepsClearOfTheLine) {
  struct Case {
    const char* what;
    SettingsPlaceInput in;
    SettingsPlace want;
  };
  auto input = [](int maxH, int lineY, bool primary = true, bool slave = false, int kept = 0) {
    SettingsPlaceInput in;
    in.screenWidth = 1366;
    in.screenHeight = 768;
    in.maxWindowHeight = maxH;
    in.workAreaBottom = maxH;
    in.lineOnPrimary = primary;
    in.lineY = lineY;
    in.lineHeight = 30;
    in.yOffset = 2;
    in.slaveMode = slave;
    in.keptHeight = kept;
    return in;
  };
  const Case cases[] = {
      // height 768 - 100 = 668; y0 = (768 - 698) / 2 = 35
      {"line at the top: window at the bottom of the work area", input(768, 0), {313, 70, 740, 668}},
      {"line docked at the bottom, work area above it", input(734, 734), {313, 0, 740, 634}},
      {"line in the middle of the screen", input(768, 400), {313, 0, 740, 668}},
      {"window would overlap a line at the top: directly below it", input(768, 20), {313, 70, 740, 668}},
      {"small screens keep 400 pixels", input(450, 700), {313, 169, 740, 400}},
      {"line on another display", input(768, 0, false), {313, 0, 740, 718}},
      {"slave mode", input(768, 700, true, true), {313, 0, 740, 500}},
      // The line docked at the bottom after the first opening sized the
      // window 668 high: placed as if 598 high (y0 = 70) it would reach
      // 70 + 668 + 30 = 768, over the line; by its own height it stays clear.
      {"a later opening keeps its height and is placed by it", input(698, 718, true, false, 668),
       {313, 0, 740, 668}},
      {"a later opening on another display keeps its height", input(768, 0, false, false, 600), {313, 0, 740, 600}},
  };
  for (const Case& c : cases) {
    const SettingsPlace p = PlaceSettingsWindow(c.in);
    EXPECT_EQ(p.x, c.want.x) << c.what;
    EXPECT_EQ(p.y, c.want.y) << c.what;
    EXPECT_EQ(p.width, c.want.width) << c.what;
    EXPECT_EQ(p.height, c.want.height) << c.what;
  }
}

TEST(SettingsPlacement, AWindowTheUserPlacedStaysWhollyOnItsDisplay) {
  struct Case {
    const char* what;
    SettingsKeepInput in;
    int x, y;
  };
  const kivo::port::Rect screen{0, 0, 1366, 768}, second{1366, 0, 1024, 768};
  auto at = [](int x, int y, kivo::port::Rect area, int lineTop = 0, int lineBottom = 0) {
    SettingsKeepInput in;
    in.x = x;
    in.y = y;
    in.outerWidth = 748;
    in.outerHeight = 600;
    in.area = area;
    in.lineTop = lineTop;
    in.lineBottom = lineBottom;
    return in;
  };
  const Case cases[] = {
      {"inside the work area: where the user left it", at(100, 40, screen), 100, 40},
      {"partly off the left and the bottom edge", at(-300, 500, screen), 0, 168},
      {"partly off the right and the top edge", at(900, -50, screen), 618, 0},
      {"larger than the work area: its top left corner", at(50, 50, {0, 0, 700, 500}), 0, 0},
      {"over a line docked at the bottom: above it", at(200, 150, screen, 738, 768), 200, 138},
      {"over a line docked at the top: below it", at(200, 10, screen, 0, 30), 200, 30},
      {"on the second display: kept on that display", at(2200, 300, second), 1642, 168},
  };
  for (const Case& c : cases) {
    const SettingsPlace p = KeepSettingsWindowOnScreen(c.in);
    EXPECT_EQ(p.x, c.x) << c.what;
    EXPECT_EQ(p.y, c.y) << c.what;
  }
}

TEST(SettingsTitle, NamesTheLineInBothLanguages) {
  EXPECT_EQ(SettingsWindowTitle(false, false, false), "Vabrel");
  EXPECT_EQ(SettingsWindowTitle(false, true, true), "Vabrel (2nd instance)");
  EXPECT_EQ(SettingsWindowTitle(true, true, false), "Vabrel (weitere Zeile)");
  EXPECT_EQ(SettingsWindowTitle(false, false, true), "Vabrel (Main instance)");
  EXPECT_EQ(SettingsWindowTitle(true, false, true), "Vabrel (Hauptticker)");
}

TEST_F(SettingsWindowTest, OpensWithTitleVersionAndTheCurrentTab) {
  openSettingsWindow(false);
  Deliver();
  ASSERT_TRUE(TickerState.main.settingsOpen);
  const auto info = Info();
  EXPECT_EQ(info.title, "Vabrel");
  EXPECT_EQ(info.client.width, 740);
  EXPECT_GE(info.client.height, kSettingsMinHeight);
  EXPECT_EQ(Win().status.text(1), "Version 6.0");
  EXPECT_EQ(Page().getValue("MainTab"), kTabMessages);
  // Fits the screen.
  EXPECT_GE(info.outer.y, 0);
  EXPECT_LE(info.outer.y + info.outer.height, 768);
  // The line keeps running beside it.
  EXPECT_TRUE(LineWindow.open);
  EXPECT_FALSE(TickerState.line.scrollSuspended);
}

TEST_F(SettingsWindowTest, TabsSwitchTheMainTabAndThePagesOfBothRows) {
  openSettingsWindow(false);
  Deliver();
  ClickTab("MainTab", kTabSettings);
  EXPECT_EQ(TickerState.main.settingsTab, kTabSettings);
  EXPECT_EQ(Page().getValue("MainTab"), kTabSettings);
  EXPECT_EQ(Page().getValue("Tab"), 0);
  EXPECT_EQ(Page().getValue("TabEx"), -1);
  EXPECT_NE(Page().find("btQuickSet1"), nullptr);

  ClickTab("Tab", 3);
  EXPECT_EQ(SettingsWindow.settingsPage, 3);
  EXPECT_NE(Page().find("slSpeed"), nullptr);
  EXPECT_EQ(Page().getValue("Tab"), 3);

  ClickTab("TabEx", 2);
  EXPECT_EQ(SettingsWindow.settingsPage, 12);
  EXPECT_EQ(Page().getValue("Tab"), -1);
  EXPECT_EQ(Page().getValue("TabEx"), 2);
  EXPECT_NE(Page().find("cbAutostart"), nullptr);

  // Rules stands beside RSS; the pages after it keep their numbers.
  ClickTab("TabEx", 4);
  EXPECT_EQ(SettingsWindow.settingsPage, 17);
  EXPECT_EQ(Page().getValue("TabEx"), 4);
  EXPECT_NE(Page().find("lbRules"), nullptr);
  ClickTab("TabEx", 5);
  EXPECT_EQ(SettingsWindow.settingsPage, 14);
  EXPECT_NE(Page().find("cbStart2ndline"), nullptr);

  ClickTab("MainTab", kTabHelp);
  EXPECT_EQ(TickerState.main.settingsTab, kTabHelp);
  EXPECT_EQ(Page().find("Tab"), nullptr);
}

TEST_F(SettingsWindowTest, DraggingTheEmptyPageMovesTheWindowAndAControlDoesNot) {
  TickerState.main.settingsTab = kTabSettings;
  SettingsWindow.settingsPage = 3;
  openSettingsWindow(false);
  Deliver();
  const auto before = Info();
  // On the empty page below the controls.
  const int px = 300, py = 400;
  ctl().move_pointer(ScreenX(px), ScreenY(py));
  ctl().press(1);
  Deliver();
  ctl().move_pointer(ScreenX(px) + 40, ScreenY(py) + 30);
  Deliver();
  ctl().release(1);
  Deliver();
  const auto after = Info();
  EXPECT_EQ(after.outer.x, before.outer.x + 40);
  EXPECT_EQ(after.outer.y, before.outer.y + 30);
  EXPECT_TRUE(SettingsWindow.userPlaced);

  // Pressing on the slide and moving does not move the window.
  kvControl* slide = Page().find("slSpeed");
  ctl().move_pointer(ScreenX(slide->x + 5), ScreenY(slide->y + slide->height / 2));
  ctl().press(1);
  Deliver();
  ctl().move_pointer(ScreenX(slide->x + 5) + 60, ScreenY(slide->y + slide->height / 2) + 40);
  Deliver();
  ctl().release(1);
  Deliver();
  EXPECT_EQ(Info().outer.y, after.outer.y);
}

TEST_F(SettingsWindowTest, ResizingBelowTheLeastSizeKeepsItAndRemembersThePlace) {
  openSettingsWindow(false);
  Deliver();
  ctl().user_move(Win().llwin.handle, 100, 50);
  Deliver();
  ctl().user_resize(Win().llwin.handle, 600, 400);
  Deliver();
  ASSERT_TRUE(TickerState.main.settingsOpen);
  EXPECT_EQ(SettingsWindow.width, kSettingsMinWidth);
  EXPECT_EQ(SettingsWindow.height, kSettingsMinHeight);
  EXPECT_EQ(Info().client.width, kSettingsMinWidth);
  EXPECT_EQ(Info().outer.x, 100);
  EXPECT_EQ(Info().outer.y, 50);
  // A later opening comes back there.
  closeSettingsWindow();
  openSettingsWindow(false);
  Deliver();
  EXPECT_EQ(Info().outer.x, 100);
  EXPECT_EQ(Info().outer.y, 50);
}

// A tiling desktop gives the window a size of its own: the page is laid out
// for it from the first draw. A later size (another window shares the
// screen) lays the page out anew in the same window, and a click that comes
// together with the new size still reaches it.
TEST_F(SettingsWindowTest, OnATilingDesktopTheWindowTakesItsTileAndKeepsTakingClicksThroughANewSize) {
  kivo::port::headless::ScreenConfig screen = ctl().screen();
  screen.tiled_width = 1000;
  screen.tiled_height = 700;
  ctl().set_screen(screen);
  openSettingsWindow(false);
  Deliver();
  ASSERT_TRUE(TickerState.main.settingsOpen);
  const kivo::port::WindowId handle = Win().llwin.handle;
  EXPECT_EQ(Info().client.width, 1000);
  EXPECT_EQ(Info().client.height, 700);
  EXPECT_EQ(SettingsWindow.width, 1000);
  EXPECT_EQ(SettingsWindow.height, 700 - Win().statusHeight);
  const kvControl* bar = Page().find("MainTab");
  ASSERT_NE(bar, nullptr);
  EXPECT_GT(bar->width, 1000 - 40) << "the tab bar spans the window's own width";

  // The tile narrows and the user clicks the settings tab at once: the
  // click is at a point the tab covers before and after the change.
  auto* tabs = static_cast<kvTabBar*>(Page().find("MainTab"));
  const kvTab& tab = tabs->tabs[size_t(kTabSettings)];
  const int clickX = ScreenX(bar->x + tab.left + 10), clickY = ScreenY(bar->y + bar->height / 2);
  ctl().user_resize(handle, 900, 650);
  ctl().click(clickX, clickY);
  // As the program's loop does: each window-system event, then the codes it
  // gave, before the next one.
  kivo::port::Display& display = kivo::port::backend().display();
  for (int i = 0; i < 100 && display.dispatch_one(); ++i)
    while (kvqueued()) {
      const int code = kvgetevent();
      if (TickerState.main.settingsOpen) settingsEvent(code);
    }
  Deliver();
  ASSERT_TRUE(TickerState.main.settingsOpen);
  EXPECT_EQ(Win().llwin.handle, handle) << "the same window";
  EXPECT_EQ(Info().client.width, 900);
  EXPECT_EQ(SettingsWindow.width, 900);
  EXPECT_LE(Page().find("MainTab")->width, 900);
  EXPECT_GT(Page().find("MainTab")->width, 900 - 40);
  EXPECT_EQ(TickerState.main.settingsTab, kTabSettings) << "the click was lost";
}

// A window moved with the window manager's title bar (which tells the
// program nothing but "moved") opens again where the user left it: after
// F9 in the other language and after closing and opening. One never moved
// is placed by the rules each time.
TEST_F(SettingsWindowTest, AWindowTheUserMovedKeepsItsPlaceWhenOpenedAgain) {
  enum class Again { F9, CloseAndOpen, CloseLineToTopAndOpen, MinimiseAndOpen };
  using kivo::port::headless::WindowInfo;
  struct Case {
    const char* what;
    bool dockAtBottom;
    bool move;
    int x, y;  // where the user drags the frame
    Again again;
    std::function<void(const WindowInfo& window, const WindowInfo& line)> check;
  };
  const Case cases[] = {
      {"moved, then F9", false, true, 100, 40, Again::F9,
       [](const WindowInfo& w, const WindowInfo&) {
         EXPECT_EQ(w.outer.x, 100);
         EXPECT_EQ(w.outer.y, 40);
         EXPECT_EQ(w.title, "Vabrel");
         EXPECT_EQ(static_cast<kvTabBar*>(SettingsWindow.page->find("MainTab"))->tabs[1].label, "Einstellungen");
       }},
      {"moved, then closed and opened", false, true, 100, 40, Again::CloseAndOpen,
       [](const WindowInfo& w, const WindowInfo&) {
         EXPECT_EQ(w.outer.x, 100);
         EXPECT_EQ(w.outer.y, 40);
       }},
      {"not moved: placed by the rules below the line now at the top", false, false, 0, 0,
       Again::CloseLineToTopAndOpen,
       [](const WindowInfo& w, const WindowInfo& line) {
         EXPECT_FALSE(SettingsWindow.userPlaced);
         EXPECT_EQ(w.outer.x, (1366 - kSettingsMinWidth) / 2);
         EXPECT_GE(w.outer.y, line.outer.y + line.outer.height);
       }},
      {"moved, then minimised and opened", false, true, 100, 40, Again::MinimiseAndOpen,
       [](const WindowInfo& w, const WindowInfo&) {
         EXPECT_EQ(w.outer.x, 100);
         EXPECT_EQ(w.outer.y, 40);
       }},
      {"moved partly off the screen: wholly on it again", false, true, -300, 600, Again::CloseAndOpen,
       [](const WindowInfo& w, const WindowInfo&) {
         EXPECT_EQ(w.outer.x, 0);
         EXPECT_EQ(w.outer.y + w.outer.height, 768);
       }},
      {"moved over a line docked at the bottom: above it", true, true, 200, 300, Again::F9,
       [](const WindowInfo& w, const WindowInfo& line) {
         EXPECT_EQ(w.outer.x, 200);
         EXPECT_EQ(w.outer.y + w.outer.height, line.outer.y);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    closeSettingsWindow();
    SettingsWindow.placed = SettingsWindow.userPlaced = false;
    TickerSettings.language = 0;
    TickerSettings.fixBottom = c.dockAtBottom;
    TickerSettings.lineY = 700;
    OpenScrollerWin();
    openSettingsWindow(false);
    Deliver();
    if (c.move) {
      ctl().user_move(Win().llwin.handle, c.x, c.y);
      Deliver();
    }
    switch (c.again) {
      case Again::F9:
        TickerSettings.language = 1;
        ReopenSettingsWindow();
        break;
      case Again::CloseLineToTopAndOpen:
        closeSettingsWindow();
        TickerSettings.lineY = 0;
        OpenScrollerWin();
        openSettingsWindow(false);
        break;
      case Again::CloseAndOpen:
        closeSettingsWindow();
        openSettingsWindow(false);
        break;
      case Again::MinimiseAndOpen:
        ctl().minimise(Win().llwin.handle);
        Deliver();
        ASSERT_FALSE(TickerState.main.settingsOpen);
        openSettingsWindow(false);
        break;
    }
    Deliver();
    ASSERT_TRUE(TickerState.main.settingsOpen);
    kivo::port::headless::WindowInfo line;
    ctl().window(LineWindow.window.llwin.handle, line);
    c.check(Info(), line);
  }
}

TEST_F(SettingsWindowTest, ClosingFreesThePagesFontsUnlessAnotherPageIsLaidOut) {
  openSettingsWindow(false);
  Deliver();
  ASSERT_GE(kvfont_findalias("Arial16"), 0);
  closeSettingsWindow();
  EXPECT_LT(kvfont_findalias("Arial16"), 0) << "the page's fonts stayed after the window closed";
  // Opened again, the page is laid out with them anew.
  openSettingsWindow(false);
  Deliver();
  ASSERT_TRUE(TickerState.main.settingsOpen);
  EXPECT_GE(kvfont_findalias("Arial16"), 0);
  EXPECT_EQ(Page().getValue("MainTab"), kTabMessages);
  // Another page on the screen (the slide show's) keeps them.
  kvGUIScript other;
  other.layout("Some text");
  closeSettingsWindow();
  EXPECT_GE(kvfont_findalias("Arial16"), 0) << "a laid-out page lost its fonts";
}

TEST_F(SettingsWindowTest, MinimisingClosesTheWindowAndTheLineRuns) {
  openSettingsWindow(false);
  Deliver();
  ctl().minimise(Win().llwin.handle);
  Deliver();
  EXPECT_FALSE(TickerState.main.settingsOpen);
  EXPECT_TRUE(LineWindow.open);
  EXPECT_FALSE(TickerState.line.scrollSuspended);
}

TEST_F(SettingsWindowTest, CloseButtonClosesOnlyTheWindowForActionOneAndTheSecondLine) {
  for (int second = 0; second <= 1; ++second) {
    TickerSettings.closeAction = second ? 0 : 1;
    TickerState.main.secondInstance = second == 1;
    openSettingsWindow(false);
    Deliver();
    ctl().request_close(Win().llwin.handle);
    Deliver();
    EXPECT_FALSE(TickerState.main.settingsOpen) << second;
    EXPECT_TRUE(LineWindow.open) << second;
    EXPECT_TRUE(kvrunning()) << second;
  }
}

TEST_F(SettingsWindowTest, CloseButtonSavesAndEndsTheProgramForActionsZeroAndTwo) {
  // The child is a fork of this test (its folders are the same); it must
  // not inherit a frame clock without its thread.
  GTEST_FLAG_SET(death_test_style, "fast");
  RetracerStop();
  for (int action : {0, 2}) {
    std::filesystem::remove(SettingsFilePath());
    TickerSettings.closeAction = action;
    TickerSettings.speed = 7;
    EXPECT_EXIT(
        {
          openSettingsWindow(false);
          Deliver();
          ctl().request_close(Win().llwin.handle);
          Deliver();
          std::exit(3);  // not reached when the close ends the program
        },
        testing::ExitedWithCode(0), "")
        << action;
    TickerSettings.speed = 1;
    ASSERT_TRUE(std::filesystem::exists(SettingsFilePath())) << action;
    LoadSettings();
    EXPECT_EQ(TickerSettings.speed, 7) << action;
  }
}

TEST_F(SettingsWindowTest, SlaveModeOpensOnlyForNetworkMessagingWithoutSettings) {
  TickerState.main.slaveMode = true;
  TickerState.main.settingsTab = kTabSettings;
  openSettingsWindow(false);
  EXPECT_FALSE(TickerState.main.settingsOpen);
  TickerSettings.messageMode = kModeNetwork;
  openSettingsWindow(false);
  Deliver();
  ASSERT_TRUE(TickerState.main.settingsOpen);
  EXPECT_EQ(Page().find("MainTab"), nullptr);
  EXPECT_EQ(Page().find("Tab"), nullptr);
  EXPECT_EQ(Info().client.height - Win().statusHeight, kSettingsSlaveHeight);
}

// F9 and the Language page: the window opens again in its place on the
// same page, with the title and every tab in the other language.
TEST_F(SettingsWindowTest, LanguageChangeReopensInPlaceWithGermanTitleAndTabs) {
  TickerSettings.start2ndLine = 1;
  TickerState.main.settingsTab = kTabSettings;
  SettingsWindow.settingsPage = 3;
  openSettingsWindow(false);
  Deliver();
  const auto before = Info();
  EXPECT_EQ(before.title, "Vabrel (Main instance)");
  TickerSettings.language = 1;
  ReopenSettingsWindow();
  Deliver();
  EXPECT_EQ(Info().title, "Vabrel (Hauptticker)");
  EXPECT_EQ(Info().outer.x, before.outer.x);
  EXPECT_EQ(Info().outer.y, before.outer.y);
  EXPECT_EQ(Info().client.height, before.client.height);
  EXPECT_EQ(SettingsWindow.settingsPage, 3);
  EXPECT_NE(Page().find("slSpeed"), nullptr);
  EXPECT_EQ(static_cast<kvTabBar*>(Page().find("MainTab"))->tabs[1].label, "Einstellungen");
  EXPECT_EQ(static_cast<kvTabBar*>(Page().find("Tab"))->tabs[3].label, "Geschwindigkeit");
  ClickTab("MainTab", kTabMessages);
  EXPECT_EQ(TickerState.main.settingsTab, kTabMessages);
}

TEST_F(SettingsWindowTest, StatusTextGoesIntoTheWideFieldWhileOpen) {
  openSettingsWindow(false);
  ShowStatus("hello %d", 5);
  EXPECT_EQ(Win().status.text(0), "hello 5");
  EXPECT_EQ(Win().status.text(1), "Version 6.0");
  closeSettingsWindow();
  ShowStatus("nobody sees this");  // must not touch the closed window
}

// Every control of every Settings page lies inside the part of the page the
// window shows, every button's label fits on its button and every tab on
// its bar, in both languages. Two rounds: pages rebuilt one after another
// must stay as wide as the window (a page taken from the one before lost a
// scroll bar's width at each rebuild and drifted to the right).
TEST_F(SettingsWindowTest, EveryPageFitsTheWindowInBothLanguages) {
  const int pages[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17};
  TickerState.main.settingsTab = kTabSettings;
  for (int language : {0, 1}) {
    TickerSettings.language = language;
    for (int round = 0; round < 2; ++round) {
      for (int page : pages) {
        SettingsWindow.settingsPage = page;
        openSettingsWindow(false);
        const std::string where = "language " + std::to_string(language) + " page " + std::to_string(page);
        kvView& view = Win().standardView();
        const int shown = view.showsVertical ? view.width - view.vbar.width : view.width;
        EXPECT_EQ(view.pageWidth(), shown) << where;
        EXPECT_EQ(view.centreX, 0) << where;  // drawn from the left edge, beside the scroll bar
        for (const kvGUIEntry& e : Page().entries()) {
          if (!e.inUse || !e.control) continue;
          const kvControl& c = *e.control;
          EXPECT_GE(c.x, 0) << where << " " << e.name;
          EXPECT_LE(c.x + c.width, shown) << where << " " << e.name;
          if (e.kind == kvGUIKind::Button || e.kind == kvGUIKind::SwitchButton) {
            const auto& button = static_cast<const kvButton&>(c);
            // Room for the label: the frame, and a switch button's lamp.
            const int room = c.width - 8 - (e.kind == kvGUIKind::SwitchButton ? 24 : 0);
            EXPECT_LE(kvfont_textwidth(c.font, button.label.c_str()), room) << where << " " << e.name;
          }
          if (e.kind == kvGUIKind::TabBar) {
            const auto& bar = static_cast<const kvTabBar&>(c);
            EXPECT_LE(bar.tabs.back().right, c.width) << where << " " << e.name;
          }
        }
      }
    }
  }
}

// The line goes on scrolling behind the open window: while pages are
// switched and laid out, and again right after a change that rebuilt the
// line (the only moment it stands).
TEST_F(SettingsWindowTest, TheLineScrollsWhileTheWindowIsOpen) {
  std::string text(3000, 'x');
  TickerText = TickerTextRecord{};
  TickerText.Reserve(int(text.size()) + 1);
  for (size_t i = 0; i < text.size(); ++i) TickerText.codes[i] = uint16_t(text[i]);
  TickerText.codes[text.size()] = kCodeEnd;
  TickerSettings.speed = 3;
  SuspendScrolling();
  TakeFrameParameters();
  TickerState.line.textShown = true;
  ResumeScrolling();

  // Frames drawn and distance scrolled in `ms` of (virtual) time.
  auto scrolls = [this](int ms) {
    const int64_t frames = Retracer.framesDrawn;
    const double position = ScrollPosition;
    advance_ms(ms);
    Deliver();
    return Retracer.framesDrawn - frames > ms * 50 / 1000 && ScrollPosition != position;
  };
  ASSERT_TRUE(scrolls(500)) << "the line runs before the window opens";
  openSettingsWindow(false);
  Deliver();
  EXPECT_TRUE(scrolls(500)) << "Messages tab";
  ClickTab("MainTab", kTabSettings);
  EXPECT_TRUE(scrolls(500)) << "Quick set page";
  ClickTab("Tab", 1);
  EXPECT_TRUE(scrolls(500)) << "Size & Position page";
  // A change that re-opens the line: it stands only while that happens.
  const auto line = LineWindow.window.llwin.handle;
  Page().focus("udWidth");
  Key(Key::Up);
  ASSERT_NE(LineWindow.window.llwin.handle, line);
  EXPECT_FALSE(TickerState.line.scrollSuspended);
  EXPECT_TRUE(scrolls(500)) << "after the line was re-opened";
  ClickTab("MainTab", kTabHelp);
  EXPECT_TRUE(scrolls(500)) << "Help & Info tab";
}

// Docked at the bottom or the top of a 1366 x 768 screen, the line stays in
// sight beside a window of at least 740 x 580 that fits the screen.
TEST_F(SettingsWindowTest, TheWindowFitsBesideALineDockedAtTheBottomOrTheTop) {
  for (bool bottom : {true, false}) {
    closeSettingsWindow();
    SettingsWindow.placed = false;
    TickerSettings.lineY = bottom ? 768 - LineHeight() : 0;
    OpenScrollerWin();
    kivo::port::headless::WindowInfo line;
    ctl().window(LineWindow.window.llwin.handle, line);
    openSettingsWindow(false);
    Deliver();
    const auto w = Info();
    EXPECT_GE(w.client.width, kSettingsMinWidth) << bottom;
    EXPECT_GE(w.client.height, kSettingsMinHeight) << bottom;
    EXPECT_GE(w.outer.y, 0) << bottom;
    EXPECT_LE(w.outer.y + w.outer.height, 768) << bottom;
    if (bottom) {
      EXPECT_LE(w.outer.y + w.outer.height, line.outer.y) << "covers the line at the bottom";
    } else {
      EXPECT_GE(w.outer.y, line.outer.y + line.outer.height) << "covers the line at the top";
    }
  }
}
