// Retracer: the frame clock of the line. It counts monitor refresh periods,
// keeps them in phase with the vertical blank (the scan line of the port's
// Monitors service), lowers the frame rate when frames fall behind and
// draws every due frame. The clock runs on its own thread and sleeps until
// the next moment at which something can change. RetracerInit,
// RetracerSetDisplay, RetracerStop and WakeFrameClock are for the main
// thread; the figures below may be read from any thread.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int kMaxDisplays = 10;
// While nothing moves (suspended, paused, in the tray, an empty or standing
// text) the clock looks at the flags this often; while scrolling is
// suspended (also in the tray) or the line is hidden for lack of text once a
// second, since ResumeScrolling and OfferNewText wake it, and while only a
// pause holds the line at its end, at least once a second.
constexpr int kIdleWakeMs = 250;
constexpr int kSuspendedWakeMs = 1000;
constexpr int kPausedWakeMs = 1000;

// The retracer record: written by the frame clock (and by RetracerInit and
// RetracerSetDisplay while the clock is held), read by the main thread.
struct RetracerRecord {
  int displayCount = 0;
  int displayX[kMaxDisplays] = {};  // top-left corner of each display; entry 0 is 0, 0
  int displayY[kMaxDisplays] = {};
  std::atomic<int> currentDisplay{0};  // 0 for the primary, n + 1 for display n
  std::atomic<int> refreshRate100{6000};  // Hz x 100
  std::atomic<int> period{1666};          // 0.01 ms units
  std::atomic<int> screenWidth{0}, screenHeight{0};
  std::atomic<int> syncLine{0};
  std::atomic<int> divider{1};
  std::atomic<bool> scanLineUsable{false};
  std::atomic<bool> adaptive{false};
  // Figures of the last whole second (the main loop's sync supervision).
  std::atomic<int> framesDueLastSecond{0};
  std::atomic<int> periodsCountedLastSecond{0};
  // Since start: frames drawn and wake-ups of the clock, the clock time of
  // the first frame and the longest time between two frames while the line
  // moved (measurements).
  std::atomic<int64_t> framesDrawn{0};
  std::atomic<int64_t> wakeUps{0};
  std::atomic<int64_t> firstFrameUs{0};
  std::atomic<int64_t> longestFrameGapUs{0};
};

extern RetracerRecord Retracer;

// Notices the frame clock leaves for the main thread (it neither logs nor
// touches windows itself); ServiceFrameNotices logs them.
enum FrameNotice : unsigned {
  kNoticeFramerate2 = 1,     // "retracer: Framerate->2"
  kNoticeFramerate3 = 2,     // "retracer: Framerate->3"
  kNoticeTextEmpty = 4,      // "Close ScrollerWin, file is empty": hide the line
  kNoticeTextBack = 8,       // "Reopen ScrollerWin, file was empty": show it again
  kNoticeReleaseCapture = 16,  // the pause ended: give the pointer capture back
};
extern std::atomic<unsigned> FrameNotices;
// Takes the pending notices (main thread) and logs those that are log lines.
unsigned TakeFrameNotices();

// Enumerates the displays, measures the current one, starts the clock on
// display n (0 primary, k + 1 for display k).
void RetracerInit(int n);
// Reads the displays again (main thread); true when the current display
// went away or its corner moved.
bool RetracerDisplayMoved();
// Moves the clock to another display without stopping it; resets the
// figures and the divider, allows frame-rate reduction.
void RetracerSetDisplay(int n);
// Stops the clock (program end and tests) and logs its figures.
// RetracerInit starts it again.
void RetracerStop();
// Makes the clock look at the flags now rather than at its next deadline
// (after scrolling resumes, the scroll position jumps or a pause ends).
void WakeFrameClock();

int DisplayOriginX();
int DisplayOriginY();

// ---- The clock's own steps, exposed for tests of the counting ---------------

// Runs the clock at time now_us (what the timer does); returns the next
// deadline. Tests on the virtual clock call it through the timer.
int64_t FrameClockTickOnFrameThread(int64_t now_us);
