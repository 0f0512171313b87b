// The frame clock. Everything below the "frame thread" line runs on the
// clock's thread: it reads TickerState atomics, and the text, fonts,
// pictures, windows and FrameParams only between clearing and setting
// TickerState.frame.idle, after finding scrolling allowed (the main thread's
// SuspendScrolling waits for that window to close).
#include "ticker/display/retracer.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <vector>

#include "ticker/core/ticker_text.h"
#include "ticker/core/log.h"
#include "ticker/core/state.h"
#include "ticker/display/frame_drawing.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"
#include "toolkit/port/monitors.h"

RetracerRecord Retracer;
std::atomic<unsigned> FrameNotices{0};

namespace {

// The clock's counting state; frame thread only (reset by the main thread
// while the timer is stopped or the clock is held).
struct ClockState {
  int64_t lastTickUs = -1;
  bool aligning = true;     // start-up alignment with the scan line
  int64_t alignStart = 0;
  int highestScanLine = 0;
  int watched = 0;
  bool started = false;
  int64_t t0 = 0;           // µs: the clock's origin
  int64_t t1 = 0;           // ms: the start, for the scheduler's steps
  int64_t countedPeriods = 0;
  int64_t lastPeriodCount = 0;
  int64_t lastPeriodStart = 0;  // µs after t0
  bool needWrap = false;    // state 1 entered with the beam low: wait for its next pass
  bool corrected = false;
  int64_t correctedAtUs = 0;  // when the last pass through the top window was used
  int64_t periodsDone = 0;
  int state = 0;
  int64_t previousElapsed = 0;
  int64_t acc10 = 0, acc1000 = 0;
  int framesDue = 0, periodsCounted = 0;
  int lagCount = 0;
  bool idleThisSecond = false;
  int lastScanLine = 0;
  int stateEntryScanLine = 0;
  int64_t lastFrameUs = 0;
  bool moving = false;
  unsigned textChangedAtSecond = 0;  // line.secondsCounter at a standing text's last change
};

ClockState clockState;
// A standing text (speed 0) changes only with its clock digits.
std::atomic<bool> standingText{false};
// Set when the line was woken (resumed, opened, moved by hand): the next
// frame is drawn at the next refresh even if the text stands or pauses.
std::atomic<bool> frameWanted{true};
int timerHandle = 0;
int monitorIndex = 0;   // the port's monitor of the current display
int totalLines = 0;     // lines per refresh of that monitor, blanking included
bool scanLineSource = false;

// The Part's constants: the scan-line plausibility window, the top-of-screen
// window of the phase correction and the lag threshold.
constexpr int kScanLineMin = 10, kScanLineMax = 300;
constexpr int kTopWindow = 25;
constexpr int kLagThreshold = -3;
constexpr int kAlignTicks = 500;
constexpr int kTopLine = kTopWindow / 2;  // where the clock looks at the top of the screen
constexpr int64_t kProbeStepUs = 5300;  // not a divisor of any common period

kivo::port::Clock& PortClock() { return kivo::port::backend().clock(); }

// Reads the current display's refresh rate and size (main thread).
void MeasureDisplay() {
  const auto monitors = kivo::port::backend().monitors().list();
  const int current = Retracer.currentDisplay;
  monitorIndex = current == 0 ? 0 : current - 1;
  if (monitorIndex >= int(monitors.size())) monitorIndex = 0;
  const kivo::port::MonitorInfo& m = monitors[size_t(monitorIndex)];
  int rate = int(m.refresh_hz * 100 + 0.5);
  LogLine("GetMonitorFrequency=%d", rate / 100);
  if (rate < 4000) rate = 6000;
  Retracer.refreshRate100 = rate;
  Retracer.period = 10000000 / rate;
  Retracer.screenWidth = m.bounds.width;
  Retracer.screenHeight = m.bounds.height;
  totalLines = m.total_lines > m.visible_lines ? m.total_lines : m.visible_lines + m.visible_lines / 24;
  scanLineSource = kivo::port::backend().monitors().scan_line(monitorIndex) >= 0;
  Retracer.syncLine = m.bounds.height / 2;
  Retracer.divider = 1;
  Retracer.scanLineUsable = false;
}

void PostNotice(unsigned notice) { FrameNotices.fetch_or(notice); }

// The display table: entry 0 is the primary display as a whole; entries 1
// on are the monitors in the port's order (primary first), as display n is
// entry n + 1 (main thread).
void ReadDisplayTable(bool log) {
  const auto monitors = kivo::port::backend().monitors().list();
  Retracer.displayCount = 0;
  if (monitors.empty()) return;
  for (size_t i = 0; i <= monitors.size() && Retracer.displayCount < kMaxDisplays; ++i) {
    const kivo::port::MonitorInfo& m = monitors[i == 0 ? 0 : i - 1];
    const int k = Retracer.displayCount++;
    Retracer.displayX[k] = m.bounds.x;
    Retracer.displayY[k] = m.bounds.y;
    if (!log) continue;
    LogLine("Retracer Display[%d]=%s \"%s\"  back=%x", k, i == 0 ? "primary" : m.name.c_str(), m.name.c_str(), 0);
    LogLine("  xoffs=%d yoffs=%d", Retracer.displayX[k], Retracer.displayY[k]);
  }
}

int64_t TimerCallback(void*, int64_t now_us) { return FrameClockTickOnFrameThread(now_us); }

}  // namespace

unsigned TakeFrameNotices() {
  const unsigned notices = FrameNotices.exchange(0);
  if (notices & kNoticeFramerate2) LogLine("retracer: Framerate->2");
  if (notices & kNoticeFramerate3) LogLine("retracer: Framerate->3");
  if (notices & kNoticeTextEmpty) LogLine("Close ScrollerWin, file is empty");
  if (notices & kNoticeTextBack) LogLine("Reopen ScrollerWin, file was empty");
  return notices;
}

void RetracerInit(int n) {
  RetracerStop();
  LogLine("RetracerInit DisplayIdx=%d", n);
  ReadDisplayTable(true);
  Retracer.currentDisplay = std::clamp(n, 0, std::max(0, Retracer.displayCount - 1));
  Retracer.adaptive = false;
  MeasureDisplay();
  LogLine("Screen xs=%d ys=%d", Retracer.screenWidth.load(), Retracer.screenHeight.load());
  // The time zone is read here, on the main thread, so that the frame
  // thread's clock digits never open a file.
  tzset();
  SetFrameWallClock(std::time(nullptr), PortClock().now_us());
  clockState = ClockState{};
  standingText = false;
  frameWanted = true;
  clockState.alignStart = PortClock().now_ms();
  timerHandle = PortClock().start_scheduled(PortClock().now_us(), TimerCallback, nullptr);
  TickerState.main.frameClockRunning = timerHandle != 0;
}

bool RetracerDisplayMoved() {
  if (Retracer.displayCount == 0) return false;  // the clock never started
  const int current = Retracer.currentDisplay;
  const bool had = current < Retracer.displayCount;
  const int x = DisplayOriginX(), y = DisplayOriginY();
  ReadDisplayTable(false);
  const bool has = current < Retracer.displayCount;
  return had != has || (has && (Retracer.displayX[current] != x || Retracer.displayY[current] != y));
}

void RetracerSetDisplay(int n) {
  LogLine("Retracer set display[%d]", n);
  // The clock keeps running; its figures start again on the new display.
  const int handle = timerHandle;
  if (handle) PortClock().stop_scheduled(handle);
  Retracer.currentDisplay = std::clamp(n, 0, std::max(0, Retracer.displayCount - 1));
  Retracer.adaptive = true;
  Retracer.framesDueLastSecond = 0;
  Retracer.periodsCountedLastSecond = 0;
  MeasureDisplay();
  LogLine("  Screen xs=%d ys=%d", Retracer.screenWidth.load(), Retracer.screenHeight.load());
  clockState.lagCount = 0;
  if (handle) timerHandle = PortClock().start_scheduled(PortClock().now_us(), TimerCallback, nullptr);
}

void RetracerStop() {
  if (!timerHandle) return;
  PortClock().stop_scheduled(timerHandle);
  timerHandle = 0;
  TickerState.main.frameClockRunning = false;
  // The clock counts from the program's start: "first" is the time to the
  // first frame, "stopped" the time the clock ran.
  LogLine("retracer: frames=%lld wakeups=%lld first=%lld ms longest gap=%.1f ms stopped=%lld ms",
          (long long)Retracer.framesDrawn.load(), (long long)Retracer.wakeUps.load(),
          (long long)(Retracer.firstFrameUs / 1000), double(Retracer.longestFrameGapUs) / 1000,
          (long long)PortClock().now_ms());
}

void WakeFrameClock() {
  frameWanted = true;
  if (timerHandle) PortClock().wake_scheduled(timerHandle);
}

namespace {

// The state record's hand-over functions wake the clock through this.
[[maybe_unused]] const bool wakeConnected = [] {
  FrameClockCallbacks.wake = WakeFrameClock;
  return true;
}();

}  // namespace

int DisplayOriginX() {
  const int d = Retracer.currentDisplay;
  return d >= 0 && d < Retracer.displayCount ? Retracer.displayX[d] : 0;
}

int DisplayOriginY() {
  const int d = Retracer.currentDisplay;
  return d >= 0 && d < Retracer.displayCount ? Retracer.displayY[d] : 0;
}

// ============================== frame thread ==================================

namespace {

int ReadScanLineOnFrameThread() {
  auto& monitors = kivo::port::backend().monitors();
  int d = monitors.scan_line(monitorIndex);
  if (d == 256 || d == 512) d = monitors.scan_line(monitorIndex);
  return d < 0 ? 0 : d;
}

// An empty text hides the line: nothing to draw until a new text waits
// (OfferNewText wakes the clock then).
bool HiddenForLackOfTextOnFrameThread() {
  return EmptyTextHiddenOnFrameThread() && TickerText.textEmpty && !TickerState.line.newTextReady;
}

// True while nothing is to be drawn: suspended, waiting for a rebuild, in
// the tray, hidden for an empty text, or covered (the window system shows
// nothing of the line and wakes the clock when it shows it again).
bool LineHeldOnFrameThread() {
  if (TickerState.line.scrollSuspended || TickerState.handOver.reloadRequest || !TickerState.line.textShown || TickerState.line.inTray)
    return true;
  return HiddenForLackOfTextOnFrameThread() || LineObscuredOnFrameThread();
}

// True while frames change nothing on the screen: the clock then looks at
// the flags a few times a second instead of every refresh.
bool LineStandsStillOnFrameThread() {
  if (LineHeldOnFrameThread()) return true;
  return (TickerState.handOver.pauseCountdown > 0 || standingText) && !frameWanted;
}

// How long the clock sleeps while the line stands still. Suspended, it waits
// for ResumeScrolling; hidden for lack of text, for OfferNewText; held by a
// pause alone, for the pause's end (whatever ends a pause early or brings a
// new text wakes the clock), unless clock digits or the colon on the line
// change meanwhile. Other still lines are looked at a few times a second.
int StillLookMsOnFrameThread() {
  if (TickerState.line.scrollSuspended || TickerState.line.inTray || HiddenForLackOfTextOnFrameThread())
    return kSuspendedWakeMs;
  const bool pauseAlone = !LineHeldOnFrameThread() && !standingText && TickerState.handOver.pauseCountdown > 0;
  if (pauseAlone && !FrameShowedTimeOnFrameThread()) return kPausedWakeMs;
  return kIdleWakeMs;
}

void TenMsStepsOnFrameThread(const ClockState& c, int64_t steps) {
  int countdown = TickerState.handOver.pauseCountdown.load();
  while (countdown > 0) {
    // A pause set while the clock slept counts from the moment it was set.
    int64_t ms = 10 * steps;
    const int64_t sinceSet = c.lastTickUs / 1000 - TickerState.line.pauseSetMs;
    if (sinceSet >= 0 && sinceSet < ms) ms = sinceSet / 10 * 10;
    const int next = int(std::max<int64_t>(0, countdown - ms));
    if (TickerState.handOver.pauseCountdown.compare_exchange_weak(countdown, next)) {
      if (next == 0 && !TickerState.line.scrollSuspended) PostNotice(kNoticeReleaseCapture);
      break;
    }
  }
}

void SecondStepOnFrameThread(ClockState& c) {
  Retracer.framesDueLastSecond = c.framesDue;
  Retracer.periodsCountedLastSecond = c.periodsCounted;
  const int divider = std::max(1, Retracer.divider.load());
  const int lag = c.framesDue - c.periodsCounted / divider;
  c.framesDue = 0;
  c.periodsCounted = 0;
  // A second in which nothing moved says nothing about the machine's pace.
  if (!Retracer.adaptive || c.idleThisSecond) {
    c.lagCount = 0;
  } else if (lag < kLagThreshold) {
    ++c.lagCount;
  } else {
    c.lagCount = 0;
  }
  if (c.lagCount > 3 && divider == 1) {
    Retracer.divider = 2;
    c.lagCount = 0;
    PostNotice(kNoticeFramerate2);
  } else if (c.lagCount > 6 && divider == 2) {
    Retracer.divider = 3;
    c.lagCount = 0;
    PostNotice(kNoticeFramerate3);
  }
  c.idleThisSecond = LineStandsStillOnFrameThread();
}

// The line stands still until the main loop has rebuilt the text: its turn
// comes at once instead of at its next timer.
void RequestReloadOnFrameThread() {
  if (!TickerState.handOver.reloadRequest.exchange(true)) kvwake();
}

// One frame step: a timed step draws only while the scan line is not usable.
// A held line draws nothing, whichever path cleared scrollSuspended: a line
// in the tray (hidden by the user or by auto-hide) or hidden for an empty
// text stays off until it is shown again or a new text waits.
void FrameStepOnFrameThread(ClockState& c, bool synced) {
  if (!synced && Retracer.scanLineUsable) return;
  TickerState.frame.idle = false;
  if (!LineHeldOnFrameThread()) {
    if (DrawFrame(int(ScrollPosition.load()))) {
      ScrollPosition = 0;
      TickerState.handOver.textEnd = true;
    }
    ++Retracer.framesDrawn;
    frameWanted = false;
    const int64_t now = PortClock().now_us();
    if (!Retracer.firstFrameUs) Retracer.firstFrameUs = now;
    // Gaps count only between frames of a moving line.
    if (c.lastFrameUs && c.moving && now - c.lastFrameUs > Retracer.longestFrameGapUs)
      Retracer.longestFrameGapUs = now - c.lastFrameUs;
    c.lastFrameUs = now;
    c.moving = TickerState.handOver.pauseCountdown == 0 && FrameParams.speed != 0;
    standingText = FrameParams.speed == 0;
    if (TickerState.handOver.pauseCountdown == 0 && !TickerState.handOver.reloadRequest)
      ScrollPosition.fetch_add(ScrollStep(FrameParams.speed));
    if (TickerState.handOver.textEnd && TickerState.line.newTextReady) RequestReloadOnFrameThread();
    if (FrameParams.speed == 0 && TickerState.line.newTextReady &&
        TickerState.line.secondsCounter - c.textChangedAtSecond > 4) {
      RequestReloadOnFrameThread();
      c.textChangedAtSecond = TickerState.line.secondsCounter;
    }
    // Frames follow the beam just below the line, or just after the blank
    // when the line sits low on the screen.
    const int y = FrameParams.lineY, h = FrameParams.lineHeight, off = FrameParams.yOffset;
    int sync = Retracer.screenHeight - y - h < y + off - 1 ? 1 : y + h + off;
    if (FrameParams.syncLineSetting != -1) sync = FrameParams.syncLineSetting;
    Retracer.syncLine = sync;
  }
  TickerState.frame.idle = true;
}

void SchedulerOnFrameThread(ClockState& c, int64_t a, int b, int64_t elapsed) {
  const int64_t delta = std::max<int64_t>(0, elapsed - c.previousElapsed);
  c.previousElapsed = elapsed;
  c.acc10 += delta;
  c.acc1000 += delta;
  if (c.acc10 >= 10) {
    TenMsStepsOnFrameThread(c, c.acc10 / 10);
    c.acc10 %= 10;
  }
  if (LineStandsStillOnFrameThread()) {
    c.idleThisSecond = true;
    c.moving = false;  // no gap is measured across a stop
  }
  if (c.acc1000 >= 1000) {
    c.acc1000 %= 1000;
    SecondStepOnFrameThread(c);
  }
  const int sync = Retracer.syncLine;
  // Everything that can happen at this moment, state after state.
  for (int round = 0; round < 3; ++round) {
    const int before = c.state;
    if (c.state == 0) {
      int divider = Retracer.divider;
      if (divider <= 0) Retracer.divider = divider = 1;
      if (a - c.periodsDone >= divider) {
        c.periodsCounted += int(a - c.periodsDone);
        TickerState.frame.refreshCount += unsigned(a - c.periodsDone);
        c.periodsDone = a;
        FrameStepOnFrameThread(c, false);
        ++c.framesDue;
        if (Retracer.scanLineUsable) {
          c.state = 1;
          // Entered with the beam already low on the screen (the clock's
          // period began just before the blank): that pass is the last
          // refresh's; the frame belongs to the next one.
          c.needWrap = b > sync && b >= totalLines * 3 / 4;
          c.stateEntryScanLine = b;
        }
      }
    } else if (c.state == 1) {
      if (c.needWrap && b < c.stateEntryScanLine) c.needWrap = false;
      if ((b > sync && !c.needWrap) || a - c.periodsDone != 0) {
        FrameStepOnFrameThread(c, true);
        c.state = 2;
      }
    } else if ((b < sync && b > 0) || a - c.periodsDone != 0) {
      c.state = 0;
    }
    if (c.state == before) break;
  }
}

// The next moment the beam reaches `line`, after now (µs); 0 if unknown.
int64_t BeamReachesOnFrameThread(int line, int64_t now_us) {
  if (!scanLineSource || totalLines <= 0) return 0;
  kivo::port::VblankTiming timing;
  if (!kivo::port::backend().monitors().vblank_timing(monitorIndex, timing) || timing.period_us <= 0) return 0;
  // The middle of the line: a reading taken then is that line, not the one before.
  int64_t t = timing.last_vblank_us + (2 * int64_t(line) + 1) * timing.period_us / (2 * int64_t(totalLines));
  if (t <= now_us) t += ((now_us - t) / timing.period_us + 1) * timing.period_us;
  return t;
}

}  // namespace

int64_t FrameClockTickOnFrameThread(int64_t now_us) {
  ++Retracer.wakeUps;
  ClockState& c = clockState;
  const int64_t now = now_us / 1000;
  const int period = std::max(1, Retracer.period.load());
  if (now_us != c.lastTickUs) {  // a doubled call does nothing
    c.lastTickUs = now_us;
    const int d = scanLineSource ? ReadScanLineOnFrameThread() : 0;
    c.lastScanLine = d;
    if (c.aligning) {
      // Start counting just after a retrace: when the reading falls, or at
      // the first look that finds the beam at the top (the clock wakes
      // there on purpose).
      const bool atTop = c.watched > 0 && d < kTopWindow;
      if (!scanLineSource || now - c.alignStart > kAlignTicks || d < c.highestScanLine || atTop) {
        c.aligning = false;
      } else {
        ++c.watched;
        c.highestScanLine = d;
        const int64_t next = BeamReachesOnFrameThread(kTopLine, now_us);
        return next ? next : now_us + 1000;
      }
    }
    // The counting runs on microseconds (the port's clock has them); the
    // period stays in units of 0.01 ms.
    if (!c.started) {
      c.started = true;
      c.t0 = now_us;
      c.t1 = now;
    }
    const int64_t elapsed = now_us - c.t0;
    const int64_t periods = elapsed / (int64_t(period) * 10);
    c.countedPeriods += periods - c.lastPeriodCount;
    if (periods != c.lastPeriodCount) c.lastPeriodStart = periods * period * 10;
    c.lastPeriodCount = periods;
    if (d > kScanLineMin && d < kScanLineMax) Retracer.scanLineUsable = true;
    // Half a period later the beam has left the top window (the clock does
    // not wake in between to see it lower).
    if (c.corrected && now_us - c.correctedAtUs > int64_t(period) * 5) c.corrected = false;
    // A look on the first instant of a period (the clock's own wake at the
    // boundary) says nothing about the phase; it leaves the pass to a look
    // with the beam.
    const bool onBoundary = elapsed == c.lastPeriodStart;
    if (d < kTopWindow && !c.corrected && Retracer.scanLineUsable && !onBoundary) {
      c.corrected = true;
      const int64_t x = elapsed - c.lastPeriodStart;
      const int64_t y = (c.lastPeriodCount + 1) * period * 10 - elapsed;
      if (x != 0 && y != 0 && y != x) {
        if (y < x) ++c.countedPeriods;  // the clock was late: this period has begun
        c.lastPeriodCount = 0;
        c.lastPeriodStart = 0;
        c.t0 = now_us;
        Retracer.period = y < x ? period - 1 : period + 1;
      }
      c.correctedAtUs = now_us;
    } else if (d > kTopWindow) {
      c.corrected = false;
    }
    SchedulerOnFrameThread(c, c.countedPeriods, d, now - c.t1);
  }

  // Sleep until the next moment something can change.
  const int newPeriod = std::max(1, Retracer.period.load());
  int64_t next = c.t0 + (c.lastPeriodCount + 1) * newPeriod * 10;
  if (LineStandsStillOnFrameThread()) {
    next = now_us + int64_t(StillLookMsOnFrameThread()) * 1000;
    const int pause = TickerState.handOver.pauseCountdown;
    if (pause > 0 && !TickerState.line.scrollSuspended) next = std::min<int64_t>(next, now_us + int64_t(pause) * 1000);
  } else {
    // The beam's pass through the top of the screen: the phase correction.
    // (A line drawn right after the blank is drawn from that same look.)
    const int sync = Retracer.syncLine;
    const int64_t top = BeamReachesOnFrameThread(sync + 1 < kTopWindow ? sync + 1 : kTopLine, now_us);
    if (top) next = std::min(next, top);
  }
  if (!LineStandsStillOnFrameThread() && c.state == 1) {
    const int64_t beam = BeamReachesOnFrameThread(Retracer.syncLine + 1, now_us);
    if (beam) next = std::min(next, beam);
  }
  // Until the scan line has shown a plausible reading, read it at other
  // phases of the period than the clock's own (a few wake-ups at start).
  if (scanLineSource && !Retracer.scanLineUsable) next = std::min(next, now_us + kProbeStepUs);
  return std::max(next, now_us + kivo::port::Clock::kMinScheduledStepUs);
}
