// The password lock in front of the settings window: the prompt window with
// its one-second timer, and the scrambled form in which the password is
// stored and compared. Main thread only.
#pragma once

#include <string>

// The prompt gives up after this many one-second ticks without an answer.
constexpr int kPasswordTimeoutTicks = 120;

// The stored form of a password (letters rotated by 13, digits by 5; its
// own inverse).
std::string ScramblePassword(const std::string& plain);

// Asks for the password until it matches `scrambled` (true), or until
// Escape, Cancel or the time-out (false). True as well when the program is
// quitting meanwhile, so that the caller goes on as the answer was right.
bool AskSettingsPassword(const std::string& scrambled, bool german);
