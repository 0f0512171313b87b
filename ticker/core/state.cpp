#include "ticker/core/state.h"

#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"

#include <chrono>
#include <thread>

TickerStateRecord TickerState;
constinit FrameClockCallbacksRecord FrameClockCallbacks;

namespace {

void WakeClock() {
  if (FrameClockCallbacks.wake) FrameClockCallbacks.wake();
}

}  // namespace

void SuspendScrolling() {
  TickerState.line.scrollSuspended = true;
  // Whatever changes now (text, fonts, settings) makes the band stale.
  if (FrameClockCallbacks.forgetTextBand) FrameClockCallbacks.forgetTextBand();
  WaitFrameIdle();
}

void WaitFrameIdle() {
  // A frame takes well under a millisecond; the frame clock clears
  // frameIdle only while it draws, so this loop ends within one frame.
  while (!TickerState.frame.idle.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void ResumeScrolling() {
  TickerState.line.scrollSuspended = false;
  WakeClock();
}

void SetScrollPause(int ms) {
  if (TickerState.main.heldByCommand) ms = kHeldPauseMs;
  TickerState.line.pauseSetMs = kivo::port::backend().clock().now_us() / 1000;
  if (TickerState.handOver.pauseCountdown.exchange(ms) > 0 && ms == 0) WakeClock();
}

void OfferNewText() {
  TickerState.line.newTextReady = true;
  WakeClock();
}
