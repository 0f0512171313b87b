// kvTerminal: a read-only text view in the manner of a terminal: lines of
// text in a fixed-pitch look, the newest at the bottom, with a vertical
// scroll bar when there are more lines than fit. Main thread only.
//
// Configuration: the position keywords (natural size 400 by ten lines),
// border, font, focus, grey and colours (white background and black text
// unless given). The text comes from setText() and append(); a line feed
// starts a new line, carriage returns are dropped, tabs advance to the next
// multiple of eight characters. At most kvterminal_max_lines lines are kept
// (the oldest go first) and each line at most kvterminal_max_line
// characters.
//
// Input: the wheel, Up/Down, PageUp/PageDown, Home/End and the scroll bar
// scroll; a left click takes the focus and fires the primary code.
#pragma once

#include <cstdarg>
#include <deque>
#include <string>

#include "toolkit/widgets/base/base.h"

constexpr int kvterminal_max_lines = 10000;
constexpr int kvterminal_max_line = 1000;

class kvTerminal : public kvControl {
 public:
  kvTerminal();
  ~kvTerminal();

  // The format is a configuration string: "50%" is a literal per cent.
  bool create(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool vcreate(const char* format, va_list args);
  void destroy();

  // Replaces the text and shows its end.
  void setText(const char* text);
  // Adds text at the end and shows the end.
  void append(const char* text);
  std::string text() const;
  int lineCount() const { return int(lines_.size()); }
  int top() const { return top_; }
  int visibleLines() const;
  bool hasFocus() const { return focused; }
  int right() const { return x + width; }
  void draw();

  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);

 private:
  intptr_t answer(int code, intptr_t a1, intptr_t a2);
  static intptr_t from_bar(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                           intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);
  void add(const char* text);
  void scroll_to(int line);
  void show_end();
  void decide_bar();

  std::deque<std::string> lines_{std::string()};
  int top_ = 0;
  kvScrollBar bar_;
  bool has_bar_ = false;
};
