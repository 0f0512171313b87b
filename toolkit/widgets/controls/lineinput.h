// kvLineInput: a one-line text field drawn by the toolkit, with a blinking
// cursor (blink.h), horizontal scrolling, selection by Shift and by dragging, the
// clipboard keys, password and right-aligned display. Entry thread only.
//
// Configuration: position and size (the natural height is the font's line
// height + 8; without "xs=" the field is 100 pixels wide), border (a sunken
// frame; on unless "noborder"), font, nofocus, grey, colours (background
// white unless given), and the line input group: "maxlen=" (characters the
// user may type, at most 1023), "default=" (first text), "align=right"
// (a text narrower than the field is drawn flush right),
// "nofocusswitchwithenter"/"keepfocus" (Enter fires the primary code
// instead of moving the focus), "password" (every character shown as "*").
//
// Codes: codes[14], the input code, after every change by the user (also
// when a typed character is refused for the length limit); codes[0] on Enter
// with "keepfocus".
//
// Controls built on a line input (the up-down control) call answer() for
// the messages they do not handle themselves and leave `rightReserve`
// pixels at the right end of the field to their own drawing.
#pragma once

#include <cstdarg>
#include <string>

#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/blink.h"

constexpr int kvlineinput_max_text = 1023;

class kvLineInput : public kvControl {
 public:
  kvLineInput();
  ~kvLineInput();

  // The format is a configuration string: "50%" is a literal per cent.
  bool create(const char* format, ...);
  bool vcreate(const char* format, va_list args);
  void destroy();

  const std::string& getText() const { return text_; }
  // Replaces the text (cut to 1023 characters), moves the cursor to its
  // end and redraws; no code is fired.
  void setText(const char* text);
  // The text read as a decimal number; setValue shows the number.
  int getValue() const;
  void setValue(int value);
  void clearText() { setText(""); }
  bool focus() { return requestFocus(); }
  bool hasFocus() const { return focused; }
  // Grey out or restore; both return the previous grey state.
  bool disable();
  bool enable();
  int right() const { return x + width; }

  // Cursor and selection (character indexes into the text).
  int cursor() const { return cursor_; }
  int firstVisible() const { return first_; }
  bool hasSelection() const { return sel_end_ > sel_start_; }
  int selectionStart() const { return sel_start_; }
  int selectionEnd() const { return sel_end_; }
  std::string selectedText() const;
  void selectAll();

  void draw();
  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);
  intptr_t answer(int code, intptr_t a1, intptr_t a2);

  int maxLength = kvlineinput_max_text;
  bool rightAligned = false;
  bool enterFires = false;
  bool password = false;
  int textY = 0;          // offset of the text line inside the field
  int rightReserve = 0;   // pixels at the right end that the field leaves alone

 private:
  void key(int code);
  void pointer(int code, int px, int py);
  void clipboard(int code);
  void take_focus();
  void lose_focus();
  // Editing steps; each keeps the cursor visible.
  bool delete_selection();
  void insert(const std::string& s);
  void move_cursor(int to, bool extend);
  void clear_selection();
  void scroll_to_cursor();
  int text_left() const;      // x of the first visible character
  int area_right() const;     // x where the text area ends
  int index_at(int px) const; // character boundary under a page x
  std::string shown() const;  // the text as drawn (stars for passwords)
  void changed();             // fire the input code

  std::string text_;
  int cursor_ = 0, first_ = 0;
  int sel_start_ = 0, sel_end_ = 0, anchor_ = 0;
  bool shift_down_ = false, dragging_ = false;
  kvBlink blink_;
};
