// TickerMain: the ticker program's start-up sequence and its one event loop,
// which drives every other piece. Main thread only.
#pragma once

#include <string>

#include "toolkit/core/runtime/runtime.h"

// The four timers of the main loop; each posts its code into the toolkit's
// event queue. The last two run only while they have work: every firing
// wakes the process.
struct TickerTimers {
  kvTimer second;  // 1000 ms: once-a-second housekeeping
  kvTimer fifth;   // 200 ms: markers, downloads, hover handling
  kvTimer tenth;   // 100 ms: tenthsCounter, while a blinking separator is on the line
  kvTimer slide;   // 20 ms: slide-in animation of the slide show, while a slide moves in
};
constexpr int kSecondTimerMs = 1000;
constexpr int kFifthTimerMs = 200;
constexpr int kTenthTimerMs = 100;
constexpr int kSlideTimerMs = 20;

// Start-up, then the main loop until the program quits.
void TickerMain();

// How the start-up tells the user something that needs an answer (a
// message box; tests put another output in place before TickerMain).
extern void (*StartupMessage)(const std::string& text);
// A start-up message waits until the line runs: it is shown by the main
// loop once the line has its first text, or after this many seconds of the
// main loop when no text comes, so that a box waiting for its answer never
// keeps the line from starting.
constexpr int kStartupMessageWaitSeconds = 10;
// The main loop's step that shows a waiting start-up message when its time
// has come (once).
void ShowWaitingStartupMessage();

// The start-up sequence: folders, log, instance check, settings, line,
// font, download thread, timers, work area, settings window.
void StartUp(TickerTimers& timers);
// The main loop: one event code per turn, through every check in order.
// Returns when the line's window closes (QuitTicker normally ends first).
void RunMainLoop(TickerTimers& timers);

// Steps of the main loop that start and stop the timers which run only
// while they have work: the 100 ms timer while the frame clock has drawn a
// blinking separator since the last look (every fifth of a second), the
// 20 ms timer while a slide moves in (every turn).
void KeepTenthsTimer(kvTimer& tenth);
void KeepSlideTimer(kvTimer& slide);
