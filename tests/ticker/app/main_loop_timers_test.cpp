// The main loop's short timers run only while they have work: every firing
// wakes the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/test_support.h"
#include "ticker/core/state.h"
#include "ticker/app/ticker_main.h"
#include "ticker/display/slide_show.h"

namespace {

class MainLoopTimers : public kivo::test::HeadlessTest {
 protected:
  // The event codes posted during `ms` of virtual time.
  std::vector<int> CodesDuring(int ms) {
    std::vector<int> codes;
    for (int i = 0; i < ms; ++i) {
      advance_ms(1);
      while (const int code = kvpollevent()) codes.push_back(code);
    }
    return codes;
  }
  static bool Holds(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }
};

TEST_F(MainLoopTimers, TheTenthTimerRunsWhileTheFrameClockDrawsABlinkingSeparator) {
  TickerTimers timers;
  TickerState.handOver.colonDrawn = true;
  KeepTenthsTimer(timers.tenth);
  EXPECT_TRUE(timers.tenth.running());
  EXPECT_TRUE(Holds(CodesDuring(200), timers.tenth.code));
  TickerState.handOver.colonDrawn = true;  // drawn again meanwhile: it goes on
  KeepTenthsTimer(timers.tenth);
  EXPECT_TRUE(timers.tenth.running());
  KeepTenthsTimer(timers.tenth);  // not drawn since the last look
  EXPECT_FALSE(timers.tenth.running());
  EXPECT_FALSE(Holds(CodesDuring(300), timers.tenth.code));
}

TEST_F(MainLoopTimers, TheSlideTimerRunsWhileASlideMovesIn) {
  TickerTimers timers;
  TickerState.main.slideState = kSlideIdle;
  KeepSlideTimer(timers.slide);
  EXPECT_FALSE(Holds(CodesDuring(100), timers.slide.code));
  for (int state : {kSlideStart, kSlideReveal, kSlideRefresh, kSlideAdvance}) {
    TickerState.main.slideState = state;
    KeepSlideTimer(timers.slide);
    EXPECT_TRUE(Holds(CodesDuring(30), timers.slide.code)) << state;
  }
  TickerState.main.slideState = kSlideIdle;
  KeepSlideTimer(timers.slide);
  EXPECT_FALSE(Holds(CodesDuring(100), timers.slide.code));
}

}  // namespace
