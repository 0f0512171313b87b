#include "ticker/core/state.h"

#include "ticker/display/retracer.h"

#include <chrono>
#include <thread>

TickerStateRecord TickerState;

void SuspendScrolling() {
  TickerState.scrollSuspended = true;
  WaitFrameIdle();
}

void WaitFrameIdle() {
  // A frame takes well under a millisecond; the frame clock clears
  // frameIdle only while it draws, so this loop ends within one frame.
  while (!TickerState.frameIdle.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void ResumeScrolling() {
  TickerState.scrollSuspended = false;
  WakeFrameClock();
}
