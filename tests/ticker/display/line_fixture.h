// A line on the headless desktop with virtual time: folders in a temporary
// folder, a small font, the frame clock on the primary display and the
// scroller window open.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "ticker/core/image_table.h"
#include "ticker/core/ticker_text.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/code_table.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"

// Folders in `folder` and the settings of a small line low on a 1920 x 1080
// screen: a 10-point font without antialiasing, the fast method.
inline void SmallLineSettings(const std::string& folder, int lineWidth) {
  ResolveFolders(ParseTickerOptions({"-AppDir=" + folder, "-FontDir=" + folder}));
  TickerSettings = TickerSettingsRecord{};
  SetDefaultSettings(TickerSettings, 1920);
  TickerSettings.fontSpec = "Arial,points=10";
  TickerSettings.antialias = 0;
  TickerSettings.gdiMode = 0;
  TickerSettings.lineWidth = lineWidth;
  TickerSettings.lineY = 1000;
}

class LineTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SmallLineSettings(dir.path(), 400);
    TickerSettings.textColor = TickerSettings.textColor2 = 0xFFFF00;
    TickerSettings.backgroundColor = TickerSettings.backgroundColor2 = 0x000080;
    TickerState.line.scrollSuspended = true;
    TickerState.handOver.reloadRequest = false;
    TickerState.line.textShown = false;
    TickerState.handOver.textEnd = false;
    TickerState.line.newTextReady = false;
    TickerState.handOver.pauseCountdown = 0;
    TickerState.line.inTray = false;
    FrameNotices = 0;
    ScrollPosition = 0;
    ImageTable.clear();
    ForgetCodeTable();
    ClearFonts();
  }
  void TearDown() override {
    RetracerStop();
    CloseScrollerWin();
    ClearFonts();
    ImageTable.clear();
    TickerText = TickerTextRecord{};
    HeadlessTest::TearDown();
  }

  // Font, clock and window in the order the start-up uses.
  void OpenLine() {
    LoadCurrentFont(TickerSettings.textColor);
    RetracerInit(0);
    OpenScrollerWin();
    TickerState.line.scrollSuspended = true;
  }

  // A text of `text` after `leadIn` blanks; every position in colour slot 0.
  static void SetText(const std::string& text, int leadIn = 0) {
    TickerText = TickerTextRecord{};
    TickerText.Reserve(int(text.size()) + leadIn + 1);
    int i = 0;
    for (; i < leadIn; ++i) TickerText.codes[size_t(i)] = kCodeBlank;
    for (unsigned char c : text) TickerText.codes[size_t(i++)] = c >= 128 ? uint16_t(0xFF00 | c) : c;
    TickerText.codes[size_t(i)] = kCodeEnd;
    TickerText.leadIn = leadIn;
  }

  void StartScrolling() {
    TickerState.line.textShown = true;
    ResumeScrolling();
  }

  uint32_t Back(int x, int y) const {
    const kivo::port::Surface* s = kvpxmap_surface(&LineWindow.backBuffer);
    return s->pixels[size_t(y) * size_t(s->stride) + size_t(x)];
  }
  static int Width(int code) { return FontSlots[0].widths[code]; }

  kivo::test::TempDir dir;
};
