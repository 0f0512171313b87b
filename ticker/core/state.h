// TickerState: the run-time flags and counters the ticker's pieces share.
// Fields read or written by more than one thread (main thread, frame clock,
// download thread) are std::atomic; each flag has one writer per transition.
// The main thread changes the ticker text, the fonts or the windows only
// while scrollSuspended or reloadRequest is set, and the frame clock draws
// only while both are clear (it acknowledges through frameIdle, see below).
#pragma once

#include <atomic>

struct TickerStateRecord {
  // The frame clock draws nothing while this is set: windows are rebuilt,
  // fonts load or the program stops. Set at start.
  std::atomic<bool> scrollSuspended{true};
  // The ticker text is to be rebuilt before drawing goes on.
  std::atomic<bool> reloadRequest{false};
  // A ticker text has been built and is on the line.
  std::atomic<bool> textShown{false};
  // A download cycle finished with a new text; the line takes it at the end
  // of its text.
  std::atomic<bool> newTextReady{false};
  // The line ran through the end of its text at least once since the last
  // rebuild (set by the frame clock).
  std::atomic<bool> textEnd{false};
  // On the next 200 ms tick a download cycle starts.
  std::atomic<bool> downloadRequest{false};
  // On the next 200 ms tick the download cycle is examined for completion.
  std::atomic<bool> downloadPending{false};
  // The line is hidden to the notification area.
  std::atomic<bool> inTray{false};
  // The settings window is open, and the index of its main tab.
  std::atomic<bool> settingsOpen{false};
  std::atomic<int> settingsTab{0};
  // Remaining scroll pause in ms; the frame clock lowers it by 10 every 10 ms.
  // SetScrollPause also notes when it was set (port clock, ms): the frame
  // clock, which sleeps through a pause, counts a pause set meanwhile from
  // then rather than from its own last look.
  std::atomic<int> pauseCountdown{0};
  // The line is held by a command (the bus's Pause) until Resume: every
  // pause set meanwhile is the long held pause instead (main thread).
  std::atomic<bool> heldByCommand{false};
  std::atomic<int64_t> pauseSetMs{0};
  // Seconds counted on the one-second tick (speed 0 uses it).
  std::atomic<int> secondsCounter{0};
  // 0..9, advanced every 100 ms (the blinking time separator).
  std::atomic<int> tenthsCounter{0};
  // The frame clock drew a blinking time separator since the main loop last
  // looked: the 100 ms timer runs only while one is on the line.
  std::atomic<bool> colonDrawn{false};
  // Creating a font failed; later colours fall back to the text colour.
  std::atomic<bool> fontsDegraded{false};
  // The slide-show window is to be (re)opened; state of its animation.
  std::atomic<bool> slideRequest{false};
  std::atomic<int> slideState{0};
  // 200 ms ticks until the status bar text is cleared.
  std::atomic<int> statusCountdown{0};
  // This process is the second ticker line.
  std::atomic<bool> secondInstance{false};
  // Consecutive seconds in which the frame clock counted no refresh period.
  std::atomic<int> syncErrorCount{0};
  // Slave mode: no log rotation, no instance check, settings never saved.
  std::atomic<bool> slaveMode{false};

  // ---- Start-up, shutdown and supervision ---------------------------------
  // The start-up has finished and the main loop runs (main thread).
  std::atomic<bool> mainLoopStarted{false};
  // SIGTERM or SIGINT arrived; the main loop quits through QuitTicker.
  std::atomic<bool> quitRequest{false};
  // The hover handling clicked the line to bring it to the front: the
  // pointer handling lets the next left press and release pass unused.
  std::atomic<bool> ignoreNextClick{false};
  // The frame clock runs and counts refresh periods into refreshCount; the
  // one-second supervision restarts the program when the count stands
  // still for more than five seconds.
  std::atomic<bool> frameClockRunning{false};
  std::atomic<unsigned> refreshCount{0};

  // ---- Content cycle: the hand-over to the download thread ----
  // A job was handed to the download thread and its result is not yet
  // taken (main thread).
  std::atomic<bool> downloadAwaited{false};
  // The text of the running cycle is shown as soon as it is converted
  // (main thread).
  std::atomic<bool> reloadAtOnce{false};
  // Jobs asked for and not yet taken by the thread.
  std::atomic<int> downloadRequests{0};
  // Written by the download thread only: a job is running; the last job is
  // finished; it produced the download file; it left report lines.
  std::atomic<bool> downloadBusy{false};
  std::atomic<bool> downloadDone{false};
  std::atomic<bool> downloadOk{false};
  std::atomic<bool> downloadReportReady{false};

  // Set by the frame clock while it is not inside a frame. The main thread
  // that sets scrollSuspended or reloadRequest waits for it (WaitFrameIdle)
  // before it touches what frames read, so that a frame already under way
  // never sees a half-changed text, font or window.
  std::atomic<bool> frameIdle{true};

  // The line (frame clock): the picture the slide show is asked to show
  // with slideRequest (an index of the ImageTable).
  std::atomic<int> slideImage{0};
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
  ScrollingPause() : was_(TickerState.scrollSuspended.load()) { SuspendScrolling(); }
  ~ScrollingPause() {
    if (!was_) ResumeScrolling();
  }
  ScrollingPause(const ScrollingPause&) = delete;
  ScrollingPause& operator=(const ScrollingPause&) = delete;

 private:
  bool was_;
};
