// PLACEHOLDER until the Help & Info tab lands: one line of text, no links.
#include "ticker/settings/help_tab.h"

#include "ticker/settings/settings_text.h"

std::string HelpTabMarkup(bool german, int) {
  return Say(german, "This page is not yet available.\n", "Diese Seite ist noch nicht verfügbar.\n");
}

void HelpTabAfterLayout(kvGUIScript&) {}

bool HelpTabEvent(kvGUIScript&, int) { return false; }
