// The Help & Info tab of the settings window: the index and the help pages
// converted from the shipped HTML files, their links and the print link.
// Main thread only.
#pragma once

#include <string>

#include "toolkit/widgets/guiscript/guiscript.h"

// The tab's markup for a window `windowHeight` high, appended below the
// main tab bar.
std::string HelpTabMarkup(bool german, int windowHeight);
// Sets the page's controls once the markup is laid out.
void HelpTabAfterLayout(kvGUIScript& page);
// Handles a code while the tab is shown; true when the code was its own.
bool HelpTabEvent(kvGUIScript& page, int code);
