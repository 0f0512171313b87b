// Sets the controls of a laid-out Settings page from the settings record
// (no events result) and draws what the page shows besides its controls
// (the current font's description). Main thread only.
#pragma once

#include <string>

#include "toolkit/widgets/guiscript/guiscript.h"

void FillSettingsPage(kvGUIScript& page, int settingsPage);

// A dragged line is no longer docked: the docking controls of the page shown
// are cleared.
void ShowDockingStopped();
// The Size & position page, when shown, follows the line's place.
void ShowLinePlace();

// "Arial 24 bold" for "Arial,points=24,bold": the name up to the first
// comma, the size from "points=" (12 when none), " bold" for bold fonts.
std::string FontDescription(const std::string& fontSpec);

// The display names of the monitor list: leading blanks, dots and slashes
// removed.
std::string MonitorListName(const std::string& deviceName);
