// The Settings tab of the settings window: its two rows of page tabs, the
// page shown below them, the page's controls filled from the settings
// record, and the page's events. Main thread only.
#pragma once

#include <string>

#include "toolkit/widgets/guiscript/guiscript.h"

// The slide-show page (settingsPage -1).
constexpr int kSlideShowPage = -1;
// The key that saves the current look as a new example style (F8).
constexpr int kKeySaveExample = 312;

// The tab's markup for settings page `page`, appended below the main tab bar.
std::string SettingsTabMarkup(bool german, int page);
// Selects the page's tabs in both rows and fills its controls.
void SettingsTabAfterLayout(kvGUIScript& page);
// Handles a code while the tab is shown; true when the code was its own.
bool SettingsTabEvent(kvGUIScript& page, int code);
// The main loop's 200 ms step: the delayed text refresh after a new line
// height and the delayed reload of the divider picture.
void CountDownSettingsDelays();
