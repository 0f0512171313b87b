// The events of the Settings pages: each control writes its setting and
// makes the change visible on the line (re-open, font, text, work area),
// and rebuilds the page where it must. Main thread only.
#pragma once

#include "toolkit/widgets/guiscript/guiscript.h"

// Handles a code of page `settingsPage`; true when it was a control's.
bool HandleSettingsPageEvent(kvGUIScript& page, int settingsPage, int code);
