// What the line and the desktop placement ask of the settings window: the
// settings window installs its handlers in SettingsWindowLink when it is
// built; until then every request logs "settings window not available".
// Main thread only.
#pragma once

struct SettingsWindowLinkRecord {
  // Closes the window when open and opens it again, asking for the password
  // first when passwordOn is set.
  void (*openThroughLock)() = nullptr;
  // Opens the window on main tab settingsTab without the password question.
  void (*open)() = nullptr;
  void (*close)() = nullptr;
  // Sets a named control (check box, switch button, up-down field, slide)
  // of the open window to a value.
  void (*setControl)(const char* name, int value) = nullptr;
};
extern SettingsWindowLinkRecord SettingsWindowLink;

void OpenSettingsWindowThroughLock();
void OpenSettingsWindow();
void CloseSettingsWindow();
// Does nothing while the settings window is closed.
void SetSettingsControl(const char* name, int value);
