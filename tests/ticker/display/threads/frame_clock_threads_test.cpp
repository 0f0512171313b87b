// The frame clock on its own thread in real time while the main thread
// rebuilds the text, the fonts, the window and the frame's settings, as the
// thread protocol allows: after SuspendScrolling, or with reloadRequest set
// and WaitFrameIdle returned. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <string>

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
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"
#include "toolkit/port/headless/control.h"

namespace {

void WriteText(char c, int length) {
  TickerText.Reserve(length + 1);
  for (int i = 0; i < length; ++i) TickerText.codes[size_t(i)] = uint16_t(c);
  TickerText.codes[size_t(length)] = kCodeEnd;
}

TEST(FrameClockThreads, MainThreadChangesNeverMeetAFrame) {
  ASSERT_TRUE(kivo::port::use_backend("headless"));
  kvruntime_reset();
  ASSERT_TRUE(kivo::port::headless::control()->set_virtual_time(false));
  kivo::test::TempDir dir;
  SmallLineSettings(dir.path(), 600);
  TickerSettings.speed = 5;
  LoadCurrentFont(TickerSettings.textColor);
  WriteText('x', 3000);
  RetracerInit(0);
  OpenScrollerWin();
  TickerState.line.textShown = true;
  ResumeScrolling();

  auto& clock = kivo::port::backend().clock();
  const int64_t frames0 = Retracer.framesDrawn;
  for (int round = 0; round < 40; ++round) {
    SuspendScrolling();
    WriteText(round % 2 ? 'W' : 'i', 1000 + 50 * round);  // may grow the arrays
    TickerSettings.speed = 2 + round % 5;
    TickerSettings.gdiMode = round % 2;
    if (round % 10 == 0) {
      ClearFonts();
      LoadCurrentFont(TickerSettings.textColor);
    }
    if (round % 4 == 0) OpenScrollerWin();  // new surfaces and window
    TakeFrameParameters();
    ResumeScrolling();
    ScrollPosition = 10.0 * round;  // the wheel moves the text at any time
    TickerState.handOver.pauseCountdown = round % 3 == 0 ? 50 : 0;
    clock.sleep_us(20000);
    // The other way in: a rebuild under reloadRequest.
    TickerState.handOver.reloadRequest = true;
    WaitFrameIdle();
    WriteText('M', 500);
    TickerState.handOver.reloadRequest = false;
    WakeFrameClock();
    clock.sleep_us(5000);
    TakeFrameNotices();
  }
  EXPECT_GT(Retracer.framesDrawn - frames0, 20);
  RetracerStop();
  CloseScrollerWin();
  ClearFonts();
  TickerText = TickerTextRecord{};
  kvruntime_reset();
}

}  // namespace
