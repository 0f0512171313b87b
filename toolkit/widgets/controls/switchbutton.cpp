#include "toolkit/widgets/controls/switchbutton.h"

#include "toolkit/core/window/window.h"

kvSwitchButton::kvSwitchButton() {
  lamp_ = true;
  self = &kvSwitchButton::message;
}

bool kvSwitchButton::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvSwitchButton::vcreate(const char* format, va_list args) {
  const bool ok = kvButton::vcreate(format, args);
  // The initial-state keywords switch the lamp on; the button itself is
  // pressed only while the mouse holds it.
  lampOn_ = attr.pressed;
  attr.toggle = attr.mouserepeat = false;
  pressed = false;
  nofocus = true;
  draw();
  return ok;
}

void kvSwitchButton::setOn(bool on) {
  if (lampOn_ == on) return;
  lampOn_ = on;
  draw();
}

intptr_t kvSwitchButton::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t, intptr_t,
                                 intptr_t, intptr_t, intptr_t) {
  auto* b = reinterpret_cast<kvSwitchButton*>(object);
  return b ? b->answer(code, a1, a2) : 0;
}

intptr_t kvSwitchButton::answer(int code, intptr_t a1, intptr_t a2) {
  switch (code) {
    case KV_MSG_LBUTTONDOWN:
    case KV_MSG_LBUTTONDBL:
      if (grey || !visible || pressed) return 0;
      pressed = true;
      draw();
      return 1;
    case KV_MSG_LBUTTONUP:
      if (grey || !visible || !pressed) return 0;
      pressed = false;
      lampOn_ = !lampOn_;
      draw();
      fire(0);
      return 1;
    case KV_MSG_KEYDOWN:
    case KV_MSG_KEYUP:
    case KV_CHILD_TAKEFOCUS: return 0;
    default: return kvButton::message(reinterpret_cast<intptr_t>(static_cast<kvButton*>(this)), code, a1, a2, 0, 0,
                                      0, 0, 0, 0);
  }
}
