// The frame clock on the virtual clock: counting, stepping, phase
// correction, frame-rate reduction, wrapping, pauses and wake-ups.
#include "line_fixture.h"
#include "toolkit/port/headless/control.h"

namespace {

class FrameClockTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    OpenLine();
    SetText(std::string(2000, 'i'));
  }
};

TEST_F(FrameClockTest, EveryRefreshMovesTheTextByOneStep) {
  struct Case {
    int speed;
    double step;
  } cases[] = {{1, 0.5}, {3, 2}, {20, 19}, {0, 0}};
  for (const Case& c : cases) {
    SuspendScrolling();
    TickerSettings.speed = c.speed;
    TakeFrameParameters();
    ScrollPosition = 0;
    StartScrolling();
    advance_ms(500);  // settle on the beam
    const int64_t frames0 = Retracer.framesDrawn;
    const double position0 = ScrollPosition;
    advance_ms(1000);
    const int64_t frames = Retracer.framesDrawn - frames0;
    if (c.speed == 0) {
      // A standing text is looked at a few times a second, not every refresh.
      EXPECT_LE(frames, 1000 / kIdleWakeMs + 1);
    } else {
      EXPECT_NEAR(double(frames), 60.0, 1.0) << "speed " << c.speed;
      EXPECT_NEAR(Retracer.periodsCountedLastSecond, 60, 1);
    }
    EXPECT_DOUBLE_EQ(ScrollPosition - position0, double(frames) * c.step) << "speed " << c.speed;
  }
  EXPECT_TRUE(Retracer.scanLineUsable);
}

// A standing text (speed 0) takes a waiting text when five seconds, counted
// by the main thread alone, have passed since the frame clock's last change.
TEST_F(FrameClockTest, AStandingTextTakesAWaitingTextFiveCountedSecondsAfterItsLastChange) {
  SuspendScrolling();
  TickerSettings.speed = 0;
  TakeFrameParameters();
  StartScrolling();
  TickerState.line.newTextReady = true;
  TickerState.line.secondsCounter = 1000;
  advance_ms(500);
  ASSERT_TRUE(TickerState.handOver.reloadRequest) << "the first waiting text is taken";
  struct Step {
    unsigned seconds;
    bool taken;
  } steps[] = {{1003, false}, {1004, false}, {1005, true}, {1008, false}, {1010, true}};
  for (const Step& step : steps) {
    TickerState.handOver.reloadRequest = false;  // the main loop took the text
    TickerState.line.newTextReady = true;
    TickerState.line.secondsCounter = step.seconds;
    advance_ms(500);
    EXPECT_EQ(TickerState.handOver.reloadRequest.load(), step.taken) << "at second " << step.seconds;
    EXPECT_EQ(TickerState.line.secondsCounter.load(), step.seconds) << "only the main thread counts";
  }
}

TEST_F(FrameClockTest, FramesFollowTheBeamBelowTheLine) {
  StartScrolling();
  advance_ms(300);
  // A line low on the screen is drawn right after the blank.
  EXPECT_EQ(Retracer.syncLine, 1);
  SuspendScrolling();
  TickerSettings.lineY = 0;
  TickerSettings.yOffset = 2;
  OpenScrollerWin();
  advance_ms(300);
  EXPECT_EQ(Retracer.syncLine, LineHeight() + 2);
  SuspendScrolling();
  TickerSettings.syncLine = 700;
  TakeFrameParameters();
  ResumeScrolling();
  advance_ms(100);
  EXPECT_EQ(Retracer.syncLine, 700);
}

TEST_F(FrameClockTest, PhaseCorrectionLocksThePeriodOntoTheBlank) {
  // The headless monitor refreshes every 16667 µs.
  StartScrolling();
  for (int start : {1640, 1690}) {
    Retracer.period = start;
    const int64_t frames = Retracer.framesDrawn;
    advance_ms(3000);
    // The count follows the blanks; the period itself wanders by a few
    // hundredths of a millisecond around the true one as the corrections go.
    EXPECT_NEAR(Retracer.period, 1667, 6) << "from " << start;
    EXPECT_NEAR(double(Retracer.framesDrawn - frames), 180.0, 3.0) << "from " << start;
    EXPECT_NEAR(Retracer.periodsCountedLastSecond, 60, 2) << "from " << start;
  }
}

TEST_F(FrameClockTest, SlowFramesLowerTheFrameRateUntilTheDisplayChanges) {
  RetracerSetDisplay(0);  // allows the reduction
  RetracerStop();         // the test plays a late clock by hand
  TakeFrameNotices();
  StartScrolling();
  auto& clock = kivo::port::backend().clock();
  // Woken only every third refresh: the frames fall behind.
  for (int i = 0; i < 60 * 12; ++i) {
    clock.sleep_us(50000);
    FrameClockTickOnFrameThread(clock.now_us());
    if (Retracer.divider == 2) break;
  }
  EXPECT_EQ(Retracer.divider, 2);
  EXPECT_EQ(TakeFrameNotices() & kNoticeFramerate2, unsigned(kNoticeFramerate2));
  for (int i = 0; i < 60 * 20 && Retracer.divider == 2; ++i) {
    clock.sleep_us(80000);
    FrameClockTickOnFrameThread(clock.now_us());
  }
  EXPECT_EQ(Retracer.divider, 3);
  // Half the speed with divider 2 is the documented effect; a display
  // change starts again at every refresh.
  RetracerSetDisplay(0);
  EXPECT_EQ(Retracer.divider, 1);
}

TEST_F(FrameClockTest, WrapSetsTextEndAndStartsAgain) {
  SetText("abc", 0);
  const int width = Width('a') + Width('b') + Width('c');
  TickerSettings.speed = 3;
  TakeFrameParameters();
  ScrollPosition = width - 2;  // the second frame's position is exactly the end
  StartScrolling();
  const int64_t frames = Retracer.framesDrawn;
  auto frame = [&](int64_t n) {
    for (int ms = 0; ms < 200 && Retracer.framesDrawn < frames + n; ++ms) advance_ms(1);
  };
  frame(1);
  EXPECT_FALSE(TickerState.handOver.textEnd);
  EXPECT_EQ(ScrollPosition, width);
  frame(2);
  EXPECT_TRUE(TickerState.handOver.textEnd);
  EXPECT_EQ(ScrollPosition, 2);
  // With a new text waiting the line asks for it.
  TickerState.line.newTextReady = true;
  frame(3);
  EXPECT_TRUE(TickerState.handOver.reloadRequest);
}

TEST_F(FrameClockTest, PauseHoldsTheTextAndEndsOnTime) {
  StartScrolling();
  advance_ms(100);
  SetScrollPause(1000);
  advance_ms(20);
  const double held = ScrollPosition;
  const int64_t wakes = Retracer.wakeUps;
  advance_ms(580);
  EXPECT_EQ(ScrollPosition, held);
  // Set again while the clock sleeps (as the hover handling does every
  // 200 ms): the pause counts from then, not from the clock's last look.
  SetScrollPause(1000);
  advance_ms(900);
  EXPECT_EQ(ScrollPosition, held);
  EXPECT_GT(TickerState.handOver.pauseCountdown, 0);
  EXPECT_LE(Retracer.wakeUps - wakes, 3) << "the clock sleeps through a pause";
  advance_ms(150);
  EXPECT_EQ(TickerState.handOver.pauseCountdown, 0);
  EXPECT_TRUE(TakeFrameNotices() & kNoticeReleaseCapture);
  advance_ms(100);
  EXPECT_GT(ScrollPosition, held);
}

TEST_F(FrameClockTest, PausedClockDigitsGoOnAndAnEndedPauseMovesAtOnce) {
  struct Case {
    const char* what;
    bool colon;
    int minWakes, maxWakes;  // in 700 ms of a 2000 ms pause
  } cases[] = {{"plain text: the clock sleeps", false, 0, 1},
               {"a blinking colon: looks a few times a second", true, 2, 700 / kIdleWakeMs + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SuspendScrolling();
    SetText(std::string(2000, 'i'));
    if (c.colon) TickerText.codes[3] = kCodeClockColon;
    StartScrolling();
    advance_ms(100);
    SetScrollPause(2000);
    advance_ms(100);
    const int64_t wakes = Retracer.wakeUps;
    advance_ms(700);
    EXPECT_GE(Retracer.wakeUps - wakes, c.minWakes);
    EXPECT_LE(Retracer.wakeUps - wakes, c.maxWakes);
    const double held = ScrollPosition;
    SetScrollPause(0);
    advance_ms(40);
    EXPECT_GT(ScrollPosition, held) << "the ended pause woke the clock";
  }
}

TEST_F(FrameClockTest, WakeUpsStayFewWhileNothingMoves) {
  // Scrolling at 60 Hz: at most about two wake-ups a frame.
  StartScrolling();
  advance_ms(200);
  int64_t wakes = Retracer.wakeUps, frames = Retracer.framesDrawn;
  advance_ms(2000);
  EXPECT_LE(Retracer.wakeUps - wakes, 2 * (Retracer.framesDrawn - frames) + 2);
  // Suspended, in the tray, or without text: a few times a second.
  for (int mode = 0; mode < 3; ++mode) {
    if (mode == 0) SuspendScrolling();
    if (mode == 1) TickerState.line.inTray = true;
    if (mode == 2) TickerState.line.textShown = false;
    wakes = Retracer.wakeUps;
    frames = Retracer.framesDrawn;
    advance_ms(10000);
    // Suspended or in the tray, the clock waits for ResumeScrolling to wake it.
    const int rest = mode <= 1 ? kSuspendedWakeMs : kIdleWakeMs;
    EXPECT_LE(Retracer.wakeUps - wakes, 10 * (1000 / rest) + 1) << "mode " << mode;
    TickerState.line.scrollSuspended = false;
    TickerState.line.inTray = false;
    TickerState.line.textShown = true;
  }
  // Resuming wakes the clock at once.
  SuspendScrolling();
  advance_ms(1000);
  frames = Retracer.framesDrawn;
  ResumeScrolling();
  advance_ms(40);
  EXPECT_GE(Retracer.framesDrawn - frames, 2);
}

TEST_F(FrameClockTest, EmptyTextHidesTheLineUntilTextComes) {
  TickerText.textEmpty = true;
  StartScrolling();
  advance_ms(100);
  EXPECT_TRUE(TickerState.handOver.textEnd);
  EXPECT_EQ(TakeFrameNotices() & (kNoticeTextEmpty | kNoticeTextBack), unsigned(kNoticeTextEmpty));
  advance_ms(500);
  EXPECT_EQ(TakeFrameNotices() & kNoticeTextEmpty, 0u);  // told once
  // Hidden for lack of text, the line rests like a suspended one...
  const int64_t wakes = Retracer.wakeUps;
  advance_ms(5000);
  EXPECT_LE(Retracer.wakeUps - wakes, 5 * 1000 / kSuspendedWakeMs + 1) << "a hidden empty line hardly wakes the clock";
  EXPECT_FALSE(TickerState.handOver.reloadRequest);
  // ...until a new text is offered: the clock asks for it at once.
  advance_ms(kSuspendedWakeMs / 2);
  OfferNewText();
  advance_ms(20);
  EXPECT_TRUE(TickerState.handOver.reloadRequest);
  TickerState.handOver.reloadRequest = false;
  TickerState.line.newTextReady = false;
  SuspendScrolling();
  TickerText.textEmpty = false;
  ResumeScrolling();
  advance_ms(50);
  EXPECT_EQ(TakeFrameNotices() & kNoticeTextBack, unsigned(kNoticeTextBack));
}

TEST_F(FrameClockTest, ACoveredLineWaitsAndLooksAFewTimesASecond) {
  StartScrolling();
  advance_ms(300);
  // The window system shows nothing of the line (a full-screen window
  // covers it): no frames, the clock looks a few times a second.
  kivo::port::headless::ScreenConfig screen = kivo::port::headless::control()->screen();
  screen.windows_obscured = true;
  kivo::port::headless::control()->set_screen(screen);
  advance_ms(100);
  const int64_t frames = Retracer.framesDrawn, wakes = Retracer.wakeUps;
  const double position = ScrollPosition;
  advance_ms(2000);
  EXPECT_EQ(Retracer.framesDrawn, frames);
  EXPECT_EQ(ScrollPosition, position) << "the text waits where it was";
  EXPECT_LE(Retracer.wakeUps - wakes, 2 * (1000 / kIdleWakeMs) + 1);
  // Shown again: the text moves on at the refresh rate from where it stood.
  screen.windows_obscured = false;
  kivo::port::headless::control()->set_screen(screen);
  advance_ms(kIdleWakeMs + 1000);
  EXPECT_GE(Retracer.framesDrawn - frames, 55);
  EXPECT_GT(ScrollPosition, position);
}

TEST_F(FrameClockTest, AHiddenLineDrawsNoFrames) {
  // Paths that resume scrolling (a settings change, a rebuilt text, a
  // pause's end) leave scrollSuspended clear while the line stays hidden.
  struct Case {
    const char* name;
    bool inTray;
    bool emptyText;
  } cases[] = {{"in the tray", true, false}, {"hidden for an empty text", false, true}};
  for (const Case& c : cases) {
    SuspendScrolling();
    TickerText.textEmpty = c.emptyText;
    TickerState.handOver.textEnd = false;
    StartScrolling();
    advance_ms(200);  // an empty text hides the line at its first frame
    TickerState.line.inTray = c.inTray;
    const int64_t frames = Retracer.framesDrawn;
    const double position = ScrollPosition;
    // Woken at every phase of the refresh.
    for (int i = 0; i < 30; ++i) {
      ResumeScrolling();
      advance_ms(97);
    }
    EXPECT_EQ(Retracer.framesDrawn, frames) << c.name;
    EXPECT_EQ(ScrollPosition, position) << c.name;
    // Shown again, it moves at once.
    SuspendScrolling();
    TickerState.line.inTray = false;
    TickerText.textEmpty = false;
    TakeFrameNotices();
    ResumeScrolling();
    advance_ms(100);
    EXPECT_GE(Retracer.framesDrawn - frames, 4) << c.name;
  }
}

}  // namespace
