// The Messages tab: the page of the text source mode, its controls set after
// the layout, its events handed to the mode, the page rebuilt with the
// editor's text kept, and the once-a-second refresh requests.
#include "ticker/settings/messages_tab.h"

#include <string>

#include "ticker/content/feed_list.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/network/network_board.h"
#include "ticker/settings/messages_modes.h"
#include "ticker/settings/settings_window.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/controls/controls.h"

namespace {

// What a rebuild carries over to the new page.
struct CarriedOver {
  bool editor = false;
  std::string editorText;
};
CarriedOver Carried;

bool MessagesTabShown() { return TickerState.main.settingsOpen && TickerState.main.settingsTab == kTabMessages; }

}  // namespace

std::string MessagesTabMarkup(bool german) {
  switch (TickerSettings.messageMode) {
    case kModeDirectInput: return DirectInputPage(german, SettingsWindow.height);
    case kModeFile: return FileSourcePage(german);
    case kModeFeeds: return FeedsPage(german);
    case kModeWebfile: return WebfilePage(german);
    case kModePresentation: return PresentationPage(german);
    case kModeNetwork: return NetworkPage(german);
    default: return "";
  }
}

void MessagesTabAfterLayout(kvGUIScript& page) {
  switch (TickerSettings.messageMode) {
    case kModeDirectInput: DirectInputAfterLayout(page); break;
    case kModeFeeds: FeedsAfterLayout(page); break;
    case kModeWebfile: WebfileAfterLayout(page); break;
    case kModePresentation: PresentationAfterLayout(page); break;
    case kModeNetwork: NetworkAfterLayout(page); break;
    default: break;
  }
  if (Carried.editor) {
    if (kvRTFEdit* ed = PageEditor(page)) ed->setText(Carried.editorText.c_str());
    Carried = {};
  }
}

bool MessagesTabEvent(kvGUIScript& page, int code) {

  switch (TickerSettings.messageMode) {
    case kModeDirectInput: return DirectInputEvent(page, code);
    case kModeFile: return FileSourceEvent(page, code);
    case kModeFeeds: return FeedsEvent(page, code);
    case kModeWebfile: return WebfileEvent(page, code);
    case kModePresentation: return PresentationEvent(page, code);
    case kModeNetwork: return NetworkEvent(page, code);
    default: return false;
  }
}

void ServeMessagesTabRequests() {
  const bool shown = MessagesTabShown() && SettingsWindow.page;
  if (shown && TickerSettings.messageMode == kModeFeeds)
    ServeFeedTitles(*SettingsWindow.page);
  else
    FeedList.titlesChanged = FeedList.listChanged = false;  // learnt titles reach the list only while it is shown
  if (shown && TickerSettings.messageMode == kModeNetwork) {
    ServeNetworkBoard(*SettingsWindow.page);
  } else {
    NetworkBoard.messagesChanged = false;
    NetworkBoard.usersChanged = false;
    NetworkBoard.groupNamesRead = false;
  }
}

kvRTFEdit* PageEditor(kvGUIScript& page) {
  return page.kindOf("ed") == kvGUIKind::RTFEditor ? static_cast<kvRTFEdit*>(page.find("ed")) : nullptr;
}

kvListBox* PageListBox(kvGUIScript& page, const char* name) {
  return page.kindOf(name) == kvGUIKind::ListBox ? static_cast<kvListBox*>(page.find(name)) : nullptr;
}

std::string EditorText(kvGUIScript& page) {
  const kvRTFEdit* ed = PageEditor(page);
  return ed ? ed->getText() : std::string();
}

void RebuildMessagesTab(bool keepEditor, bool keepScroll) {
  if (!TickerState.main.settingsOpen || !SettingsWindow.page) return;
  if (keepEditor && PageEditor(*SettingsWindow.page)) {
    Carried.editor = true;
    Carried.editorText = EditorText(*SettingsWindow.page);
  }
  const int scroll = SettingsWindow.window->scrollPosition();
  openSettingsWindow(false);
  if (keepScroll && TickerState.main.settingsOpen) SettingsWindow.window->setScrollPosition(scroll);
}

bool DroppedFile(int code, std::string& file) {
  if (!SettingsWindow.window || code != SettingsWindow.window->droppedCode) return false;
  const char* name = kvgetdroppedfile();
  file = name ? name : "";
  return !file.empty();
}

std::string ClipboardText() {
  const char* text = kvclipboard_get();
  return text ? Trimmed(text) : std::string();
}

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string FileText(const std::string& controlText) { return kivo::core::cp1252_to_utf8(controlText); }

std::string ControlText(const std::string& fileText) { return kivo::core::utf8_to_cp1252(fileText); }
