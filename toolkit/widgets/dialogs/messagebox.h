// The toolkit's small modal message boxes: information, yes/no questions
// in English and German, a text question, and a transient notice. Each box
// is a window with the information icon, the text and its buttons; it
// waits for the user (codes of other controls that arrive meanwhile are
// dropped, timer codes are held back) and ends when the program is quitting.
// Entry thread only.
//
// Keys: Enter answers with the focused button, or with the default button
// (OK, Yes, Ja) when no button has the focus; Escape answers as closing the
// window does (No, Nein, Cancel).
#pragma once

#include <string>

// Width of the text in message boxes; a box is this + 60 pixels wide.
constexpr int kvbox_text_width = 190;
// An information text that would make its box higher than this is laid out
// 500 pixels wide in the standard font instead.
constexpr int kvbox_wide_after = 300;
constexpr int kvbox_wide_text_width = 500;
constexpr double kvnotice_seconds = 0.5;

// Shows the text (printf-style) with an OK button until OK, Enter, Escape
// or the window's close.
void infoBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// True for Yes (Ja) or Enter; false for No (Nein), Escape, the window's
// close, or when the program is quitting.
bool askYesNo(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool askJaNein(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A question with a line input: true and the typed text for OK or Enter;
// false (text unchanged) for Cancel, Escape or the window's close.
bool askText(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Shows the text without buttons, lets it be seen for half a second, and
// returns; the notice stays until the next notice or closeNotice().
void showNotice(const char* format, ...) __attribute__((format(printf, 1, 2)));
void closeNotice();
bool noticeShown();

// Shows the about text (after five F12 presses) in an information box;
// windows install it as the runtime's about hook.
void kvabout_box(const char* text);

// The height of a message box for a text of the given width: the wrapped
// text's height + 80, or 100 when that text is lower than 20 pixels.
int kvbox_height(const char* text, int text_width, int font);
