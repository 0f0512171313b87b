// The Messages tab's pages, one per text source mode, and what the modes
// share (the editor, rebuilding the page, the dropped file, markup escapes).
// For the tab's own files; main thread only.
#pragma once

#include <string>

#include "toolkit/widgets/guiscript/guiscript.h"

class kvRTFEdit;
class kvListBox;

// ---- The page text ----
// The head every page but network messaging starts with (messages_markup.cpp):
// the program's name, the monitor picture and the mode's introduction
// wrapping left of it.
std::string PageHead(const std::string& introduction);
// A row of buttons or check boxes is taller than a line of text: the line
// after it starts this much lower.
constexpr const char* kAfterControls = "\n<yinc=10>";
// A text shown as words of the page: "<" and ">" drawn as characters, so
// that a path or a name never opens a tag.
std::string PageText(const std::string& text);
// A text as an item of a control tag (a label): "," doubled, ">" doubled,
// line ends and other control characters dropped.
std::string TagItem(const std::string& text);
// The editor of direct input: the window's height less 500 once the window
// is at least 670 pixels high, else 170.
int DirectInputEditorHeight(int windowHeight);

// ---- Shared by the modes (messages_tab.cpp) ----
// The editors of direct input and of the image texts show messages in a
// fixed-width font, as they are typed.
constexpr const char* kEditorFace = "Courier New";
constexpr int kEditorPoints = 10;
// The rich-text editor "ed" or the list box of the name on the page; null
// when the page has none.
kvRTFEdit* PageEditor(kvGUIScript& page);
kvListBox* PageListBox(kvGUIScript& page, const char* name);
// The text of the editor "ed" (empty without one).
std::string EditorText(kvGUIScript& page);
// Lays the tab out anew: the editor's text survives when keepEditor, the
// scroll position when keepScroll.
void RebuildMessagesTab(bool keepEditor, bool keepScroll);
// The file dropped on the settings window, when `code` is the window's
// dropped code; false otherwise.
bool DroppedFile(int code, std::string& file);
// The clipboard's text with blanks and line ends around it removed (empty
// when there is none).
std::string ClipboardText();
// Blanks, tabs and line ends at both ends removed.
std::string Trimmed(const std::string& text);
// Files keep UTF-8; the controls show code page 1252.
std::string FileText(const std::string& controlText);
std::string ControlText(const std::string& fileText);

// ---- Per mode: the page in one language, its controls set after the
// layout, its events (true: the code was its own) ----
std::string DirectInputPage(bool german, int windowHeight);
std::string FileSourcePage(bool german);
std::string FeedsPage(bool german);
std::string WebfilePage(bool german);
std::string PresentationPage(bool german);
std::string NetworkPage(bool german);
void DirectInputAfterLayout(kvGUIScript& page);
bool DirectInputEvent(kvGUIScript& page, int code);
bool FileSourceEvent(kvGUIScript& page, int code);
void FeedsAfterLayout(kvGUIScript& page);
bool FeedsEvent(kvGUIScript& page, int code);
void WebfileAfterLayout(kvGUIScript& page);
bool WebfileEvent(kvGUIScript& page, int code);
void PresentationAfterLayout(kvGUIScript& page);
bool PresentationEvent(kvGUIScript& page, int code);
void NetworkAfterLayout(kvGUIScript& page);
bool NetworkEvent(kvGUIScript& page, int code);

// ---- The once-a-second requests while the tab is open ----
// Feeds: titles learnt since the list was saved are written and the page rebuilt.
void ServeFeedTitles(kvGUIScript& page);
// Network board: the message list, the receiver list, group names read.
void ServeNetworkBoard(kvGUIScript& page);
