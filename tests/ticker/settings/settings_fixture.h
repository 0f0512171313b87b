// The settings window on the headless desktop: the ticker's folders in a
// temporary folder, a small line running low on a 1366 x 768 screen, and
// helpers that click and type on the real window and hand every code the
// window posts to settingsEvent, as the main loop does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "ticker/content/text_assembly.h"
#include "ticker/core/command_line.h"
#include "ticker/control/desktop_placement.h"
#include "ticker/control/text_rebuild.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "ticker/settings/settings_window.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/window/window.h"
#include "toolkit/port/headless/control.h"
#include "toolkit/widgets/base/base.h"

class SettingsWindowTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    kivo::port::headless::ScreenConfig screen;
    screen.width = 1366;
    screen.height = 768;
    ctl().set_screen(screen);
    kivo::core::reset_llgui();
    kivo::widgets::reset_framework();
    setenv("VABREL_DATA_DIR", data.path().c_str(), 1);
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path(), "-FontDir=" + dir.path()}));
    TickerSettings = TickerSettingsRecord{};
    DesktopPlacement = DesktopPlacementRecord{};  // the initial work area is this screen's
    SetDefaultSettings(TickerSettings, 1366);
    TickerSettings.fontSpec = "Arial,points=10";
    TickerSettings.antialias = 0;
    TickerSettings.resizeDesktop = 0;
    TickerSettings.lineY = 700;
    TickerState.line.scrollSuspended = true;
    // What an earlier test's text requests and content cycles left behind.
    TickerState.handOver.reloadRequest = TickerState.main.reloadAtOnce = false;
    TickerState.line.newTextReady = TickerState.handOver.textEnd = false;
    TickerState.main.downloadRequest = TickerState.handOver.slideRequest = false;
    TickerState.line.inTray = false;
    TickerState.main.settingsOpen = false;
    TickerState.main.settingsTab = 0;
    TickerState.main.slaveMode = false;
    TickerState.main.secondInstance = false;
    SettingsWindow.settingsPage = 0;
    SettingsWindow.placed = SettingsWindow.userPlaced = false;
    ClearFonts();
    LoadCurrentFont(TickerSettings.textColor);
    RetracerInit(0);
    OpenScrollerWin();
    kvpollevent();  // the application fetches events from now on
    Deliver();
  }
  void TearDown() override {
    closeSettingsWindow();
    if (DesktopPlacement.reserved) RestoreWorkArea();
    RetracerStop();
    CloseScrollerWin();
    ClearFonts();
    kivo::widgets::reset_framework();
    kivo::core::reset_llgui();
    unsetenv("VABREL_DATA_DIR");
    HeadlessTest::TearDown();
  }

  kivo::port::headless::Control& ctl() { return *kivo::port::headless::control(); }

  // Dispatches what was injected and hands each code to the window's
  // handler while it is open.
  void Deliver() {
    for (int round = 0; round < 4; ++round) {
      do {
        kvpump();
      } while (kvtick_pending() > 0);
      if (!kvqueued()) return;
      while (kvqueued()) {
        const int code = kvpollevent();
        if (TickerState.main.settingsOpen) settingsEvent(code);
      }
    }
  }

  // Opens the window on a page of the Settings tab, with the keyboard.
  void OpenPage(int page) {
    TickerState.main.settingsTab = kTabSettings;
    SettingsWindow.settingsPage = page;
    openSettingsWindow(false);
    ctl().focus(Win().llwin.handle);
    Deliver();
  }
  // A small one-coloured picture file at `path` (its ending names the format).
  static std::string Picture(const std::string& path, int width = 10, int height = 10) {
    kvpxmap p;
    kvpxmap_init(&p);
    p.width = width;
    p.height = height;
    p.format = KVPX_TRUECOLOR;
    EXPECT_TRUE(kvpxmap_allocate(&p));
    kvpxmap_clear(&p, 0xC08000);
    EXPECT_TRUE(kvpxmap_savetofile(&p, "%s", path.c_str()));
    kvpxmap_free(&p);
    return path;
  }

  // What the main loop does with a requested text: it assembles it again,
  // which lets a line that waits for its text scroll again.
  void RebuildRequestedText() {
    if (!TickerState.line.textShown && TickerState.line.newTextReady) TickerState.handOver.reloadRequest = true;
    if (!TickerState.handOver.reloadRequest) return;
    RebuildText();
    TickerState.handOver.reloadRequest = false;
    TickerState.line.textShown = true;
  }

  kvWindow& Win() { return *SettingsWindow.window; }
  kvGUIScript& Page() { return *SettingsWindow.page; }
  kivo::port::headless::WindowInfo Info() {
    kivo::port::headless::WindowInfo info;
    ctl().window(Win().llwin.handle, info);
    return info;
  }
  // The screen point of a page position.
  int ScreenX(int pageX) {
    const kvView& v = Win().standardView();
    return kvllgui_clientx(&Win().llwin) + v.x + v.centreX + pageX - v.scrollX;
  }
  int ScreenY(int pageY) {
    const kvView& v = Win().standardView();
    return kvllgui_clienty(&Win().llwin) + v.y + v.centreY + pageY - v.scrollY;
  }
  // Clicks the control of that name at (dx, dy) from its top-left corner
  // (its middle by default).
  void Click(const char* name, int dx = -1, int dy = -1) {
    kvControl* c = Page().find(name);
    ASSERT_NE(c, nullptr) << name;
    const int px = c->x + (dx < 0 ? c->width / 2 : dx), py = c->y + (dy < 0 ? c->height / 2 : dy);
    // The part of the page the window shows is the view's height (the
    // page itself may be longer).
    const int shown = Win().standardView().height;
    if (py - Win().standardView().scrollY > shown - 10) {
      Win().setScrollPosition(py - shown / 2);
      Deliver();
    }
    ctl().click(ScreenX(px), ScreenY(py));
    Deliver();
  }
  // Clicks tab i of a tab bar.
  void ClickTab(const char* bar, int i);
  void Key(kivo::port::Key k) {
    ctl().tap(k);
    Deliver();
  }

  kivo::test::TempDir dir, data;
};

#include "toolkit/widgets/controls/controls.h"

inline void SettingsWindowTest::ClickTab(const char* bar, int i) {
  ASSERT_EQ(Page().kindOf(bar), kvGUIKind::TabBar) << bar;
  auto* tabs = static_cast<kvTabBar*>(Page().find(bar));
  ASSERT_LT(i, tabs->count());
  const kvTab& t = tabs->tabs[size_t(i)];
  Click(bar, (t.left + t.right) / 2, tabs->height / 2);
}
