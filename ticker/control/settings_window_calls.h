// What the operations of this floor ask of the settings window above it:
// the window fills these in when it opens, so that they stay empty while
// there has been no window to close or to bring to the front. Main thread
// only.
#pragma once

struct SettingsWindowCallsRecord {
  void (*close)() = nullptr;  // closes the window when it is open
  void (*raise)() = nullptr;  // gives the open window the keyboard again
};
extern SettingsWindowCallsRecord SettingsWindowCalls;
