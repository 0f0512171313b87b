// kvProgressBar: a percentage shown as navy blocks in a sunken field. It
// takes no input. Main thread only.
//
// Configuration: the position keywords (natural size 100 by line height +
// 8), border, font, grey and colours.
#pragma once

#include <cstdarg>

#include "toolkit/widgets/base/base.h"

class kvProgressBar : public kvControl {
 public:
  kvProgressBar();
  ~kvProgressBar();

  // The format is a configuration string: "50%" is a literal per cent.
  bool create(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool vcreate(const char* format, va_list args);
  void destroy();

  // Clamped to 0 to 100; redraws only when the value changes.
  void setValue(int v);
  int value() const { return value_; }
  int right() const { return x + width; }
  // Blocks shown for the value: (value + 3) / 5.
  int blocks() const { return (value_ + 3) / 5; }
  void draw();

  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);

 private:
  int value_ = 0;
};
