// The line on a real X server: what the screen shows is the back buffer of
// the frame before, and both drawing methods put the same pixels there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../line_fixture.h"
#include "support/test_support.h"
#include "ticker/core/ticker_text.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "ticker/display/text_band.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"
#include "toolkit/port/display.h"
#include "toolkit/port/windows.h"

namespace {

class LineX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    KIVO_X11_OR_SKIP();
    kvruntime_reset();
    SmallLineSettings(dir.path(), 800);
    TickerSettings.fontSpec = "Arial,points=16,bold";
    TickerSettings.antialias = 1;
    TickerSettings.lineX = 200;
    TickerSettings.lineY = 300;
    TickerSettings.textColor = TickerSettings.textColor2 = 0xFFFFFF;
    TickerSettings.backgroundColor = 0x203040;
    TickerSettings.backgroundColor2 = 0x102030;
    RetracerInit(0);
    RetracerStop();  // frames are drawn by the test
  }
  void TearDown() override {
    CloseScrollerWin();
    ClearFonts();
    TickerText = TickerTextRecord{};
    kvruntime_reset();
  }
  void Open(bool gdi) {
    SuspendScrolling();
    TickerSettings.gdiMode = gdi;
    ClearFonts();
    LoadCurrentFont(TickerSettings.textColor);
    OpenScrollerWin();
    SuspendScrolling();
    // The window's first paints (from its background) pass before frames come.
    for (int i = 0; i < 10; ++i) kvwait_ms(10);
    const std::string text = "Vabrel +++ The quick brown fox jumps over the lazy dog +++ ";
    TickerText.Reserve(2001);
    for (int i = 0; i < 2000; ++i) TickerText.codes[size_t(i)] = uint16_t(text[size_t(i) % text.size()]);
    TickerText.codes[2000] = kCodeEnd;
    TakeFrameParameters();
  }
  // Pixels of the line on the screen that differ from `expected`, looked
  // at every 20 ms for up to a second (a presentation waits for a retrace,
  // and a busy server may take several). Events are not handled meanwhile:
  // a late paint of the window from its background would cover what the
  // direct method drew (the next frame would draw it again).
  int DiffersOnScreen(const std::vector<uint32_t>& expected) {
    int wrong = -1;
    for (int attempt = 0; attempt < 50 && wrong != 0; ++attempt) {
      kivo::port::backend().clock().sleep_us(20000);
      const kivo::port::Rect r = kivo::port::backend().windows().client_rect(LineWindow.window.llwin.handle);
      std::vector<uint32_t> pixels(size_t(r.width) * size_t(r.height));
      if (!kivo::port::backend().display().capture_screen(r.x, r.y, r.width, r.height, pixels.data(), r.width) ||
          pixels.size() != expected.size())
        continue;
      wrong = 0;
      for (size_t i = 0; i < pixels.size(); ++i) wrong += pixels[i] != expected[i];
    }
    return wrong;
  }
  kivo::test::TempDir dir;
};

TEST_F(LineX11, ScreenShowsTheBackBufferAndBothMethodsAgree) {
  // The positions compared: one early in the text, one after the server
  // method's text band has gone round its ring more than once.
  const int positions[] = {120, 5120};
  std::vector<std::vector<uint32_t>> expected;
  Open(false);
  for (int p : positions) {
    DrawFrame(p);
    const kivo::port::Surface* back = kvpxmap_surface(&LineWindow.backBuffer);
    ASSERT_NE(back, nullptr);
    std::vector<uint32_t> pixels(size_t(back->width) * size_t(back->height));
    for (int y = 0; y < back->height; ++y)
      for (int x = 0; x < back->width; ++x) pixels[size_t(y * back->width + x)] = back->pixels[y * back->stride + x];
    expected.push_back(std::move(pixels));
  }
  // The next frames show the one drawn before (the same position again: a
  // presentation the server drops, as it may for a window just mapped, is
  // made good by the next one, as in a running line).
  DrawFrame(120);
  kvwait_ms(30);
  DrawFrame(120);
  kvwait_ms(30);
  DrawFrame(120);
  EXPECT_EQ(DiffersOnScreen(expected[0]), 0);

  // Drawn straight into the window, the same positions give the same line
  // (drawn once the window manager has settled the new window: what is
  // drawn on a window not yet shown is lost). The line scrolls there two
  // pixels a frame, as at the default speed, so that it is drawn from the
  // text band the way a running line is.
  Open(true);
  for (int i = 0; i < 20; ++i) kvwait_ms(10);
  const long long shown = TextBandFiguresOnFrameThread().framesShown;
  int p = 0;
  for (size_t i = 0; i < std::size(positions); ++i) {
    for (; p <= positions[i]; p += 2) DrawFrame(p);
    EXPECT_EQ(DiffersOnScreen(expected[i]), 0) << "at " << positions[i];
  }
  EXPECT_GT(TextBandFiguresOnFrameThread().framesShown - shown, 2000) << "frames drawn from the band";
}

TEST_F(LineX11, FrameClockScrollsOnTheServersBlank) {
  Open(false);
  RetracerInit(0);
  TickerState.line.textShown = true;
  ResumeScrolling();
  for (int i = 0; i < 100; ++i) kvwait_ms(10);
  const int64_t frames = Retracer.framesDrawn;
  const double position = ScrollPosition;
  for (int i = 0; i < 100; ++i) kvwait_ms(10);
  // About 60 frames a second on Xvfb's simulated 60 Hz, one step each.
  EXPECT_GT(Retracer.framesDrawn - frames, 40);
  EXPECT_DOUBLE_EQ(ScrollPosition - position, double(Retracer.framesDrawn - frames) * ScrollStep(TickerSettings.speed));
  EXPECT_TRUE(Retracer.scanLineUsable);
  RetracerStop();
}

}  // namespace
