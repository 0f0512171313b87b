// TickerState: the run-time flags and counters the ticker's pieces share,
// grouped by who writes them: the main thread for the frame clock (line),
// the frame clock (frame), the download thread (download), flags one thread
// raises and another takes (handOver), and the main thread for itself
// (main). Fields another thread reads are std::atomic.
// The main thread changes the ticker text, the fonts or the windows only
// while line.scrollSuspended or handOver.reloadRequest is set, and the frame
// clock draws only while both are clear (it acknowledges through
// frame.idle, see below).
#pragma once

#include <atomic>

struct TickerStateRecord {
  // ---- line: written by the main thread, read by the frame clock ----------
  struct LineRecord {
    // The frame clock draws nothing while this is set: windows are rebuilt,
    // fonts load or the program stops. Set at start.
    std::atomic<bool> scrollSuspended{true};
    // A ticker text has been built and is on the line.
    std::atomic<bool> textShown{false};
    // A download cycle finished with a new text; the line takes it at the
    // end of its text.
    std::atomic<bool> newTextReady{false};
    // The line is hidden to the notification area.
    std::atomic<bool> inTray{false};
    // When the running pause was set (port clock, ms): the frame clock,
    // which sleeps through a pause, counts a pause set meanwhile from then
    // rather than from its own last look (SetScrollPause).
    std::atomic<int64_t> pauseSetMs{0};
    // Seconds since start, counted by the main thread's one-second tick: a
    // standing text (speed 0) changes when five have passed since the frame
    // clock's last change (it keeps that second itself).
    std::atomic<unsigned> secondsCounter{0};
    // Tenths counted by the main thread every 100 ms while a blinking time
    // separator is on the line; the frame clock counts them from where they
    // stood at the start of each second.
    std::atomic<unsigned> tenthsCounter{0};
  } line;

  // ---- frame: written by the frame clock, read by the main thread ---------
  struct FrameRecord {
    // Set while the clock is not inside a frame. The main thread that sets
    // line.scrollSuspended or handOver.reloadRequest waits for it
    // (WaitFrameIdle) before it touches what frames read, so that a frame
    // already under way never sees a half-changed text, font or window.
    std::atomic<bool> idle{true};
    // Refresh periods counted since start; the one-second supervision
    // restarts the program when the count stands still for more than five
    // seconds while main.frameClockRunning.
    std::atomic<unsigned> refreshCount{0};
    // The picture the slide show is asked to show with
    // handOver.slideRequest (an index of the ImageTable).
    std::atomic<int> slideImage{0};
  } frame;

  // ---- download: written by the download thread, read by the main thread --
  struct DownloadRecord {
    // A job is running; the last job is finished; it produced the download
    // file.
    std::atomic<bool> busy{false};
    std::atomic<bool> done{false};
    std::atomic<bool> ok{false};
  } download;

  // ---- handOver: raised by one thread, taken by another ------------------
  // Each names who raises and who takes; no other thread writes it.
  struct HandOverRecord {
    // The ticker text is to be rebuilt before drawing goes on: raised by
    // the frame clock (the text ran through with a new one waiting) or the
    // main thread, taken by the main loop.
    std::atomic<bool> reloadRequest{false};
    // The line ran through the end of its text at least once since the
    // last rebuild: raised by the frame clock, taken by the main thread.
    std::atomic<bool> textEnd{false};
    // The frame clock drew a blinking time separator since the main loop
    // last looked: the 100 ms timer runs only while one is on the line.
    std::atomic<bool> colonDrawn{false};
    // The slide-show window is to be (re)opened: raised by the frame clock
    // (a picture entered the line) or the main thread, taken by the slide
    // show.
    std::atomic<bool> slideRequest{false};
    // Remaining scroll pause in ms: set by the main thread (SetScrollPause),
    // lowered by the frame clock by 10 every 10 ms.
    std::atomic<int> pauseCountdown{0};
    // Jobs asked for and not yet taken: counted up by the main thread,
    // taken by the download thread (both under its lock).
    std::atomic<int> downloadRequests{0};
    // The download thread left report lines; the main thread takes them.
    std::atomic<bool> downloadReportReady{false};
  } handOver;

  // ---- main: written by the main thread alone ---------------------------
  struct MainRecord {
    // On the next turn a download cycle starts.
    std::atomic<bool> downloadRequest{false};
    // A cycle was started and its download is not yet taken: the main loop
    // looks for a finished job.
    std::atomic<bool> downloadPending{false};
    // A job was handed to the download thread and its result is not yet
    // taken.
    std::atomic<bool> downloadAwaited{false};
    // The text of the running cycle is shown as soon as it is converted.
    std::atomic<bool> reloadAtOnce{false};
    // The settings window is open, and the index of its main tab.
    std::atomic<bool> settingsOpen{false};
    std::atomic<int> settingsTab{0};
    // The line is held by a command (the bus's Pause) until Resume: every
    // pause set meanwhile is the long held pause instead.
    std::atomic<bool> heldByCommand{false};
    // Creating a font failed; later colours fall back to the text colour.
    std::atomic<bool> fontsDegraded{false};
    // The state of the slide show's animation.
    std::atomic<int> slideState{0};
    // 200 ms ticks until the status bar text is cleared.
    std::atomic<int> statusCountdown{0};
    // This process is the second ticker line.
    std::atomic<bool> secondInstance{false};
    // Consecutive seconds in which the frame clock counted no refresh
    // period.
    std::atomic<int> syncErrorCount{0};
    // Slave mode: no log rotation, no instance check, settings never saved.
    std::atomic<bool> slaveMode{false};
    // The frame clock runs (RetracerInit started it, RetracerStop stopped
    // it).
    std::atomic<bool> frameClockRunning{false};
    // The start-up has finished and the main loop runs.
    std::atomic<bool> mainLoopStarted{false};
    // SIGTERM or SIGINT arrived (set by the signal handler, whichever thread
    // it interrupts); the main loop quits through QuitTicker.
    std::atomic<bool> quitRequest{false};
    // The hover handling clicked the line to bring it to the front: the
    // pointer handling lets the next left press and release pass unused.
    std::atomic<bool> ignoreNextClick{false};
  } main;
};

// The one record of the running ticker.
extern TickerStateRecord TickerState;

// The frame clock's side of the hand-over, filled in by the display floor's
// pieces when they are part of the program: the clock to wake when the line
// may move again (ResumeScrolling, OfferNewText, an ended pause), the text
// band to drop when what frames read changes (SuspendScrolling). Without
// them there is neither a clock nor a band, and nothing to tell.
struct FrameClockCallbacksRecord {
  void (*wake)() = nullptr;
  void (*forgetTextBand)() = nullptr;
};
extern FrameClockCallbacksRecord FrameClockCallbacks;

// Sets scrollSuspended and returns once no frame is being drawn (at most
// about one frame later). Main thread only.
void SuspendScrolling();
// Waits until the frame clock is outside a frame. Main thread only.
void WaitFrameIdle();
// Clears scrollSuspended and wakes the frame clock, so that the line moves
// at once instead of at the clock's next look (it sleeps while nothing moves).
void ResumeScrolling();
// Sets newTextReady and wakes the frame clock: a line hidden for lack of
// text rests until then and takes the new text at once. Main thread only.
void OfferNewText();

// Holds the line for `ms` from now; 0 lets it move on at once (an ended
// pause wakes the frame clock). Main thread only.
void SetScrollPause(int ms);
// The pause of a line held by a command, renewed while it holds.
constexpr int kHeldPauseMs = 3600 * 1000;

// Suspends scrolling (SuspendScrolling) for its lifetime and puts back the
// previous state afterwards (resuming wakes the frame clock). Main thread
// only.
class ScrollingPause {
 public:
  ScrollingPause() : was_(TickerState.line.scrollSuspended.load()) { SuspendScrolling(); }
  ~ScrollingPause() {
    if (!was_) ResumeScrolling();
  }
  ScrollingPause(const ScrollingPause&) = delete;
  ScrollingPause& operator=(const ScrollingPause&) = delete;

 private:
  bool was_;
};
