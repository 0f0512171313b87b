// The ticker's log "vabrel.log" in AppData: one time-stamped line per call,
// rotated once at start. Main thread only (the download thread hands its
// report to the main loop, which logs it).
#pragma once

constexpr const char* kLogFileName = "vabrel.log";
// A log larger than this is rotated at the next start.
constexpr long long kLogRotateBytes = 3000000;
// Old logs kept as "1vabrel.log" to "9vabrel.log".
constexpr int kLogCopies = 9;

// Appends "DD.MM.YYYY hh:mm:ss TEXT\r\n" (printf rules for the text). Does
// nothing while the dontLog setting is in force. A log that cannot be
// written says so once on standard error; while AppData is a temporary
// stand-in (UnwritableAppData), every line goes to standard error too.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Shifts the numbered copies up by one (the ninth is dropped), makes the log
// the first copy and starts a new one, when the log is larger than
// kLogRotateBytes. Returns true when it rotated.
bool RotateLog();
