// kvSlide: a horizontal slider whose position runs from 0 to 100 per cent.
// Main thread only.
//
// Configuration: the position keywords (the width comes from xs=; natural
// size 100 x 12), border, font, focus, grey, colours, default=/def=/start=
// (the start position, a real number) and showpos (the position is printed
// on the track).
//
// Input (ignored while grey): a press on the knob drags it; a press left or
// right of it, the wheel, and the keys Left/Down, Right/Up step by 5;
// Home and End go to 0 and 100. Codes: the primary code fires on every
// change by the user (every step, every move of a drag, and its end).
#pragma once

#include <cstdarg>

#include "toolkit/widgets/base/base.h"

constexpr int kvslide_knob = 30;
constexpr int kvslide_step = 5;

class kvSlide : public kvControl {
 public:
  kvSlide();
  ~kvSlide();

  // The format is a configuration string: "50%" is a literal per cent.
  bool create(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool vcreate(const char* format, va_list args);
  void destroy();

  // The position's integer part.
  int value() const { return int(position); }
  // Clamped to 0 to 100; redraws; fires nothing.
  void setPosition(double p);
  // The text read as a decimal number.
  void setText(const char* text);
  bool hasFocus() const { return focused; }
  bool focus();
  bool disable();
  bool enable();
  int right() const { return x + width; }
  // Left edge of the knob relative to the track's start.
  int knobX() const;
  void draw();

  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);

  double position = 0;
  bool showPos = false;
  bool dragging = false;

 private:
  intptr_t answer(int code, intptr_t a1, intptr_t a2);
  int room() const { return width - kvslide_knob - 4; }
  void step(double delta);
  void to(double p);
  void drag_to(int px);
  void end_drag();
  int drag_offset_ = 0;
};
