// Example styles "example%04d.cfg" among the shipped files: a complete look
// of the line in 21 lines, offered by the settings window. Main thread only.
#pragma once

#include <string>

constexpr int kExampleStyleLines = 21;
// Example files are small; anything larger is not one.
constexpr long long kExampleStyleMaxBytes = 64 * 1024;
// SaveExampleStyle works only where this file exists among the shipped files.
constexpr const char* kAuthoringMarker = "developping.environment";

// "example0007.cfg" for 7.
std::string ExampleStyleName(int number);

// Applies example `number` to the line (docked, with divider, feed mode).
// False when the file is missing or not a complete example.
bool LoadExampleStyle(int number);

// Writes the current look as the next free example, with a picture of the
// line beside it. Only in an authoring environment.
bool SaveExampleStyle();
