// The Messages tab of the settings window: the page of the text source
// mode (editor, file, feed list, webfile, image texts, network board) and
// its events. Main thread only.
#pragma once

#include <string>

#include "toolkit/widgets/guiscript/guiscript.h"

// The tab's markup, appended below the main tab bar.
std::string MessagesTabMarkup(bool german);
// Sets the page's controls once the markup is laid out.
void MessagesTabAfterLayout(kvGUIScript& page);
// Handles a code while the tab is shown; true when the code was its own.
bool MessagesTabEvent(kvGUIScript& page, int code);
// The main loop's once-a-second step: the requests of the feed list (learnt
// titles) and of the network board (messages, receivers, group names) are
// served while the tab shows their page, and dropped otherwise.
void ServeMessagesTabRequests();
