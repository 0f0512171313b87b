// kvSwitchButton: a button with a lamp at its left that toggles on and off
// with every click. It takes no keyboard focus and no keys. Main thread only.
//
// Configuration: as kvButton (the label first, the position, common and
// button keywords; "pressed"/"checked"/"on" start it switched on). Natural
// height line height + 8; the width normally comes from the configuration
// (without one: label width + 30).
//
// Codes: the primary code fires when a click (press and release over the
// control) has toggled the lamp.
#pragma once

#include "toolkit/widgets/controls/button.h"

class kvSwitchButton : public kvButton {
 public:
  kvSwitchButton();

  bool create(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool vcreate(const char* format, va_list args);

  // Switches on or off and redraws; fires nothing.
  void setOn(bool on);
  bool isOn() const { return lampOn_; }

  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);

 private:
  intptr_t answer(int code, intptr_t a1, intptr_t a2);
};
