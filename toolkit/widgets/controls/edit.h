// kvEdit: a multi-line text editor drawn by the toolkit (the markup tag
// "editor"), with selection by Shift, dragging and double clicks, the
// clipboard keys, undo (Ctrl+Z) and redo (Ctrl+Y), vertical and (without
// word wrapping) horizontal scroll bars and a context menu. Entry thread only.
//
// Configuration: position and size, border (a sunken frame; on unless
// "noborder"), font, nofocus, grey, colours (background white unless
// given), and the editor group: "lines=N" and "columns=N" (the natural
// size when "ys=" and "xs=" are not given), "tabspace=N"/"tabs=N" (tab
// stops every N blanks, 8 unless given), "colored" (every character keeps
// the colour it was typed or set in), "showlinenumbers" (a numbered margin),
// "autoindent" (a new line starts with the blanks and tabs of the line
// before), "wordbreak" (long lines wrap at word ends instead of scrolling
// sideways).
//
// The editor keeps the Tab key (it inserts a tab). Codes: codes[14], the
// input code, after every change of the text by the user.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/blink.h"
#include "toolkit/widgets/controls/edit_text.h"

constexpr int kvedit_default_tabspace = 8;
constexpr int kvedit_wheel_rows = 3;
constexpr size_t kvedit_max_text = size_t(16) << 20;  // characters the editor holds at most

class kvEdit : public kvControl {
 public:
  kvEdit();
  ~kvEdit();

  bool create(const char* format, ...);
  bool vcreate(const char* format, va_list args);
  void destroy();

  // The whole text, lines separated by "\n" (soft wraps are not breaks).
  std::string getText() const { return text_.text(); }
  // Replaces the text (cut to kvedit_max_text); the cursor goes to the
  // start, the history and the changed mark are cleared. Fires nothing.
  void setText(const char* text);
  // Appends at the end (printf-style); fires nothing.
  void appendText(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Inserts at the cursor, replacing the selection, as if typed (fires).
  void insertText(const char* text);
  void clearText() { setText(""); }
  void selectAll();
  void cursorToStart();
  std::string selectedText() const;
  bool hasSelection() const { return anchor_ != cursor_; }
  kvTextPos cursor() const { return cursor_; }
  // Puts the cursor at pos (clamped), without a selection.
  void setCursor(kvTextPos pos);
  int lineCount() const { return text_.lines(); }
  // True after the user changed the text since the last setText or
  // setChanged(false).
  bool changed() const { return changed_; }
  void setChanged(bool on) { changed_ = on; }
  // With "colored": the colour of the selection and of what is typed next.
  void setTextColour(int colour);
  void setFont(int font);

  bool focus() { return requestFocus(); }
  bool hasFocus() const { return focused; }
  bool disable();
  bool enable();
  int right() const { return x + width; }

  int topRow() const { return top_; }
  int leftPixel() const { return left_; }
  int rowCount();
  int visibleRows() const;
  const kvEditText& content() const { return text_; }

  void draw();
  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);
  intptr_t answer(int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4);

  int tabspace = kvedit_default_tabspace;
  bool colored = false, showLineNumbers = false, autoIndent = false, wordBreak = false;
  kvScrollBar vbar, hbar;

 protected:
  // One visual row: characters [start, end) of a line.
  struct Row {
    int line, start, end;
  };
  void relayout();
  void ensure_layout();
  int row_of(kvTextPos p);
  int x_in_row(const Row& r, int col) const;     // pixels from the row's start
  int col_at(const Row& r, int px) const;        // column under a pixel offset
  int char_width(const std::string& s, int col, int pen) const;
  kvTextPos pos_at(int px, int py);              // text position under a page point
  int text_left() const;                         // x where text starts (after the margin)
  int text_room() const;                         // pixels of text per row
  int view_height() const;                       // pixels of rows shown
  void scroll_to_cursor();
  void set_top(int row);
  void set_left(int px);
  void update_bars();

  // Editing (edit_input.cpp).
  void key(int code);
  void pointer(int code, int px, int py);
  void clipboard(int code);
  void context_menu();
  void replace_selection(const std::string& s);
  void move(kvTextPos to, bool extend);
  void vertical(int rows, bool extend);
  void after_edit();
  void select_word(kvTextPos p);
  void take_focus();
  void lose_focus();

  kvEditText text_;
  kvTextPos cursor_, anchor_;
  int goal_x_ = -1;  // pixel column kept while moving up and down
  std::vector<Row> rows_;
  bool layout_dirty_ = true;
  int widest_ = 0;  // widest row in pixels (horizontal scrolling)
  int top_ = 0, left_ = 0;
  bool has_vbar_ = false, has_hbar_ = false;
  bool dragging_ = false;
  kvBlink blink_;
  bool changed_ = false;
  int natural_lines_ = 0, natural_columns_ = 0;
};
