// kvListBox: a scrollable list of text lines with one selected line,
// optionally with alternating row colours ("markedlines") and a check box
// in front of every line ("choosebox"). Entry thread only.
//
// Configuration: position and size, border (a sunken frame 2 pixels
// outside the control; on unless "noborder"), font, nofocus, grey, colours
// (background white unless given), "entries="/"contents=" (lines separated
// by "|"), "markedlines", "choosebox".
//
// Codes: codes[14], the input code, whenever the user changes the
// selection (mouse, keys); codes[0] on a double click and on Enter;
// codes[5] on a right button press (after selecting the line under the
// pointer); codes[15] when the user toggles a check box. Changes made by the
// program fire nothing.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "toolkit/widgets/base/base.h"

constexpr int kvlistbox_grow = 1000;            // capacity grows by this many lines
constexpr int kvlistbox_marked_colour = 0xEDF3FE;    // even rows with "markedlines"
constexpr int kvlistbox_marked_selected = 0x3D80DF;  // the selected row with "markedlines"
constexpr int kvlistbox_check_room = 28;        // choosebox: clicks left of this toggle

class kvListBox : public kvControl {
 public:
  kvListBox();
  ~kvListBox();

  bool create(const char* format, ...);
  bool vcreate(const char* format, va_list args);
  void destroy();

  // Appends a line (printf-style), unchecked. Outside a refill the layout is
  // recomputed and the list is marked for the next refresh.
  void addLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Replaces the text of line i (nothing outside the list).
  void setLine(int i, const char* text);
  // The text of line i; empty outside the list.
  const std::string& line(int i) const;
  int count() const { return int(lines_.size()); }

  // The selected line's text into out and its index; -1 (out unchanged)
  // when nothing is selected.
  int getText(std::string& out) const;
  int getValue() const;
  // Selects line i, clamped to the list, scrolled into view; fires nothing.
  void setValue(int i);
  void clearText();
  // A refill: lines are removed without drawing; at the end the list
  // starts at its first line, with line 0 selected when focused (nothing
  // otherwise), and is drawn.
  void beginRefill();
  void endRefill();
  // Sorts the lines alphabetically ignoring case; check marks move along.
  void sort();
  bool checked(int i) const;
  void setChecked(int i, bool on);
  int lastChecked() const { return last_checked_; }

  bool focus() { return requestFocus(); }
  bool hasFocus() const { return focused; }
  bool disable();
  bool enable();
  int right() const { return x + width; }

  int top() const { return top_; }
  int rowHeight() const { return row_height_; }
  int visibleRows() const { return visible_rows_; }
  bool hasScrollBar() const { return has_bar_; }

  void draw();
  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);
  intptr_t answer(int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4);

  bool markedLines = false;
  bool chooseBox = false;
  kvScrollBar vbar;

 private:
  void layout();
  void reserve_one();
  void pointer(int code, int px, int py);
  void key(int code);
  void scroll_command(int command, int value);
  void set_top(int t);
  void select(int i, bool by_user);
  void toggle(int i);
  void show_selected();
  void refresh_later();
  int bar_width() const;

  std::vector<std::string> lines_;
  std::vector<unsigned char> checks_;
  int selected_ = 0;
  int top_ = 0;
  int row_height_ = 13;
  int visible_rows_ = 0;
  bool has_bar_ = false;
  bool refilling_ = false;
  int last_checked_ = -1;
  int press_line_ = -1;  // the line of the last left press
};
