// PLACEHOLDER until the Messages tab lands: one line of text, no controls.
#include "ticker/settings/messages_tab.h"

#include "ticker/settings/settings_text.h"

std::string MessagesTabMarkup(bool german) {
  return Say(german, "This page is not yet available.\n", "Diese Seite ist noch nicht verfügbar.\n");
}

void MessagesTabAfterLayout(kvGUIScript&) {}

bool MessagesTabEvent(kvGUIScript&, int) { return false; }
