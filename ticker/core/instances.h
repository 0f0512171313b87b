// One ticker per AppData, and the second ticker line: a second vabrel
// process with its own AppData below ours, commanded through markers.
// Main thread only.
#pragma once

#include <string>

// How long a newly started ticker waits for the one it asks to stop.
constexpr int kStopOtherWaitSteps = 500;  // of 10 ms
// How long Stop2ndTicker waits before it kills the second line.
constexpr int kStopSecondLineWaitSteps = 200;  // of 10 ms

// When another ticker runs on AppData ("orv_running"), asks it to stop and
// waits until it has (at most five seconds); then marks this ticker as the
// running one. Not in slave mode.
void StopOtherInstanceAndMarkRunning();

// The second line's AppData: AppData/orv_2ndinstance.
std::string SecondLineFolder();

// Starts the second ticker line; with firstTime it opens its settings
// window once at its start.
bool Start2ndLine(bool firstTime);
// Asks the second line to stop, kills it after two seconds.
void Stop2ndTicker();
// True while the second line's process runs.
bool SecondLineRunning();
