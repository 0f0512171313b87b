// kvUpDownControl: a numeric field (a kvLineInput) with up and down arrow
// buttons at its right end. Main thread only.
//
// Configuration: as a line input, plus min=, max= (without one there is no
// upper limit), step= [1], default=/def=/start= (the first value),
// digits= (leading zeros up to that many digits) and decimal= (a "." before
// the last that many digits). Natural size: the width of max's text + line
// height + 8 by line height + 8.
//
// Every value shown is truncated to a multiple of step and kept within min
// and max. An arrow press steps at once, again after 500 ms and then every
// 100 ms while held; Up/Down and the wheel step too; the other keys edit the
// text as in a line input. Codes: the primary code after every step and on
// releasing an arrow; the input code (codes[14]) on typing.
#pragma once

#include <cstdarg>
#include <string>

#include "toolkit/widgets/controls/lineinput.h"

constexpr int kvupdown_repeat_first_ms = 500;
constexpr int kvupdown_repeat_ms = 100;

class kvUpDownControl : public kvLineInput {
 public:
  kvUpDownControl();
  ~kvUpDownControl();

  // The format is a configuration string: "50%" is a literal per cent.
  bool create(const char* format, ...);
  bool vcreate(const char* format, va_list args);
  void destroy();

  // The text read as a number: "." and "," are skipped, the digits taken as
  // an integer (so "1.50" with two decimals reads 150).
  int getValue() const;
  // Shows the value after truncating it to the step and limiting it.
  void setValue(int value);
  // The number as the control would show it.
  std::string format_value(int value) const;
  bool disable();
  bool enable();
  void draw();

  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);

  int min = 0, max = 0, step = 1, digits = 0, decimals = 0;
  bool hasMax = false;
  int pressedArrow = 0;  // 0 none, 1 up, 2 down

 private:
  intptr_t answer_updown(int code, intptr_t a1, intptr_t a2);
  int arrow_at(int px, int py) const;
  void step_by(int direction);
  void release_arrow();
  void draw_arrows();
  static intptr_t repeat(intptr_t object, int code, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                         intptr_t, intptr_t);
  int arrow_width() const;
  bool repeating_ = false;
};
