#include "ticker/settings/page_events.h"

#include "ticker/settings/settings_tab.h"

bool HandleSettingsPageEvent(kvGUIScript&, int, int) { return false; }

void CountDownSettingsDelays() {}
