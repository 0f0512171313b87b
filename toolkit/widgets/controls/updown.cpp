// kvUpDownControl: number formatting, the arrows and the repeat timer.
#include "toolkit/widgets/controls/updown.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/window/window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/widgets/base/base.h"

namespace {
constexpr intptr_t kRepeatKey = 7;  // timer key of the arrow repeat (object: the control)
}

kvUpDownControl::kvUpDownControl() { self = &kvUpDownControl::message; }

kvUpDownControl::~kvUpDownControl() { destroy(); }

bool kvUpDownControl::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvUpDownControl::vcreate(const char* format, va_list args) {
  release_arrow();
  const std::string configuration = kvcfgstr_vformat(format ? format : "", args);
  kvcfgstr_tokens t;
  kvcfgstr_split(configuration, t);
  kvcfg_updown cfg;
  cfg.step = 1;
  kvcfgstr_updown(t, 0, cfg);
  min = cfg.min;
  max = cfg.max;
  hasMax = kvcfgstr_lookup_flag(configuration, "max=");
  step = cfg.step > 0 ? cfg.step : 1;
  decimals = std::clamp(cfg.decimal, 0, 9);
  digits = std::clamp(cfg.digits, 0, 10);
  if (decimals > 0 && digits == 0) digits = decimals + 1;
  // Without a width: room for the largest number and the arrows.
  int f = kvcontrol_defaultfont();
  kvcfgstr_font(t, 0, f);
  kvgeometry g;
  kvgeometry_init(&g);
  kvcfgstr_geometry(t, 0, &g);
  std::string extra;
  if (g.wspec == 0) {
    const int lh = kvfont_height(f);
    extra = ",xs=" + std::to_string(kvfont_textwidth(f, format_value(max).c_str()) + lh + 8);
  }
  kvLineInput::create("%s", (configuration + extra).c_str());
  self = &kvUpDownControl::message;
  // The arrows and a 2-pixel gap take the line height the natural width
  // adds to the text of max.
  rightReserve = arrow_width() + 2;
  setValue(cfg.start);
  return created;
}

void kvUpDownControl::destroy() {
  release_arrow();
  kvLineInput::destroy();
}

int kvUpDownControl::arrow_width() const { return std::max(12, kvfont_height(font) - 2); }

std::string kvUpDownControl::format_value(int v) const {
  const int64_t s = step > 0 ? step : 1;
  int64_t value = s * (int64_t(v) / s);
  if (hasMax && value > max) value = max;
  if (value < min) value = min;
  const bool negative = value < 0;
  std::string text = std::to_string(negative ? -value : value);
  if (digits > 0 && int(text.size()) < digits) text.insert(0, std::size_t(digits) - text.size(), '0');
  if (decimals > 0 && int(text.size()) > decimals) text.insert(text.size() - std::size_t(decimals), ".");
  return negative ? "-" + text : text;
}

int kvUpDownControl::getValue() const {
  const std::string& t = getText();
  std::string digits_only;
  for (char c : t)
    if (c != '.' && c != ',') digits_only += c;
  return kvcfgstr_int(digits_only);
}

void kvUpDownControl::setValue(int value) {
  setText(format_value(value).c_str());
  draw_arrows();
}

bool kvUpDownControl::disable() {
  const bool was = kvLineInput::disable();
  release_arrow();
  draw_arrows();
  return was;
}

bool kvUpDownControl::enable() {
  const bool was = kvLineInput::enable();
  draw_arrows();
  return was;
}

void kvUpDownControl::draw() {
  kvLineInput::draw();
  draw_arrows();
}

// ---- Arrows -------------------------------------------------------------------------------

int kvUpDownControl::arrow_at(int px, int py) const {
  const int left = x + width - 2 - arrow_width();
  if (px < left || px >= x + width || py < y || py >= y + height) return 0;
  return py < y + height / 2 ? 1 : 2;
}

void kvUpDownControl::step_by(int direction) {
  const int64_t next = int64_t(getValue()) + int64_t(direction) * step;
  setValue(int(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)));
  fire(0);
}

void kvUpDownControl::release_arrow() {
  if (repeating_) kvtimer_remove(reinterpret_cast<intptr_t>(this), kRepeatKey);
  repeating_ = false;
  pressedArrow = 0;
}

intptr_t kvUpDownControl::repeat(intptr_t object, int, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                                 intptr_t, intptr_t) {
  auto* u = reinterpret_cast<kvUpDownControl*>(object);
  if (!u->pressedArrow || u->grey) {
    u->release_arrow();
    return 0;
  }
  kvtimer_change(kvupdown_repeat_ms, object, kRepeatKey);
  u->step_by(u->pressedArrow == 1 ? 1 : -1);
  return 0;
}

void kvUpDownControl::draw_arrows() {
  if (!created || !visible || !hostsurface) return;
  kvpxmap* p = hostsurface;
  const int aw = arrow_width();
  const int ax = x + width - 2 - aw, top = y + 2, half = std::max(1, (height - 4) / 2);
  const int ink = grey ? scheme[KV_COLOR_TEXTGREY] : scheme[KV_COLOR_TEXT];
  for (int arrow = 1; arrow <= 2; ++arrow) {
    const int ay = arrow == 1 ? top : top + half;
    const int ah = arrow == 1 ? half : height - 4 - half;
    const bool down = pressedArrow == arrow;
    kvdraw_fillrect(p, ax, ay, aw, ah, scheme[KV_COLOR_GREY]);
    if (down)
      kvpaint_sunken(p, *this, ax, ay, aw, ah);
    else
      kvpaint_raised(p, *this, ax, ay, aw, ah);
    kvdraw_smallarrow(p, arrow == 1 ? "up" : "down", ax + (down ? 1 : 0), ay + (down ? 1 : 0), aw, ah, ink);
  }
  if (!host(KV_HOST_HIDDEN)) update();
}

// ---- Input ----------------------------------------------------------------------------------

intptr_t kvUpDownControl::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t,
                                  intptr_t, intptr_t, intptr_t, intptr_t) {
  auto* u = reinterpret_cast<kvUpDownControl*>(object);
  return u ? u->answer_updown(code, a1, a2) : 0;
}

intptr_t kvUpDownControl::answer_updown(int code, intptr_t a1, intptr_t a2) {
  switch (code) {
    case KV_MSG_LBUTTONDOWN:
    case KV_MSG_LBUTTONDBL: {
      const int arrow = grey || !visible ? 0 : arrow_at(int(a1), int(a2));
      if (!arrow) break;
      pressedArrow = arrow;
      step_by(arrow == 1 ? 1 : -1);
      repeating_ = true;
      kvtimer_add(&kvUpDownControl::repeat, reinterpret_cast<intptr_t>(this), kvupdown_repeat_first_ms, kRepeatKey);
      draw_arrows();
      return 0;
    }
    case KV_MSG_LBUTTONUP:
    case KV_CHILD_LEAVE:
      if (pressedArrow) {
        release_arrow();
        draw_arrows();
        fire(0);
        if (code == KV_MSG_LBUTTONUP) return 0;
      }
      break;
    case KV_MSG_POINTERMOVE:
      if (pressedArrow) return 0;
      break;
    case KV_MSG_WHEELUP:
    case KV_MSG_WHEELDOWN:
      if (grey || !visible) return 0;
      step_by(code == KV_MSG_WHEELUP ? 1 : -1);
      return 0;
    case KV_MSG_KEYDOWN:
      if (!grey && visible && (a1 == KV_KEY_UP || a1 == KV_KEY_DOWN)) {
        step_by(a1 == KV_KEY_UP ? 1 : -1);
        return 0;
      }
      break;
    case KV_CHILD_HIDE:
    case KV_CHILD_DESTROY: release_arrow(); break;
    default: break;
  }
  const intptr_t result = answer(code, a1, a2);
  if (code == KV_CHILD_REDRAW || code == KV_CHILD_SHOW) draw_arrows();
  return result;
}
