// LineLog: the display pieces' log line until the ticker's log writer exists.
// Main thread only (the frame clock never logs itself; it leaves notices).
#pragma once

void LineLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
