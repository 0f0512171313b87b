// ShowStatus: a five-second text in the settings window's status bar.
// Main thread only.
#pragma once

#include <string>

// 200 ms ticks a status text stays.
constexpr int kStatusTicks = 25;
// Longest status text.
constexpr size_t kStatusTextMax = 1000;

// Shows the text (printf rules) when the settings window is open; does
// nothing otherwise.
void ShowStatus(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The settings window hands over the function that puts a text into field 1
// of its status bar while it is open (nullptr when it closes).
void SetStatusBarOutput(void (*output)(const std::string& text));

// The fifth-timer step: counts the status text down and empties the bar.
void CountDownStatus();
