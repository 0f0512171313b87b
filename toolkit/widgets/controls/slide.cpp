// kvSlide: creation, input and drawing.
#include "toolkit/widgets/controls/slide.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/base/base.h"

namespace {

double clamp_position(double p) {
  if (!(p >= 0)) return 0;  // also NaN
  return std::min(p, 100.0);
}

// The built-in 5x7 font of the position text.
int small_font() {
  int font = -1;
  kvcfgstr_tokens t{"font=5x7"};
  kvcfgstr_font(t, 0, font);
  return font;
}

}  // namespace

kvSlide::kvSlide() { self = &kvSlide::message; }

kvSlide::~kvSlide() { destroy(); }

bool kvSlide::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvSlide::vcreate(const char* format, va_list args) {
  if (created) detach();
  attach();
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);
  kvgeometry g = kvcontrol_geometry(*this, t, 0);
  kvcontrol_attributes(*this, t, 0);
  kvcfg_slide cfg;
  kvcfgstr_slide(t, 0, cfg);
  position = clamp_position(cfg.start);
  if (transcolor == -1) transcolor = int(host(KV_HOST_BGCOLOR));
  if (transcolor == -1) transcolor = scheme[KV_COLOR_GREY];
  showPos = cfg.showpos;
  kvcontrol_resolve(*this, g, 100, 12);
  dragging = focused = hover = false;
  registerRegion(KV_REGION_MOUSE | KV_REGION_FOCUSABLE | KV_REGION_HOVER);
  created = true;
  draw();
  return true;
}

void kvSlide::destroy() {
  detach();
  created = false;
  dragging = false;
}

int kvSlide::knobX() const { return room() > 0 ? int(room() * position / 100) : 0; }

void kvSlide::setPosition(double p) {
  position = clamp_position(p);
  draw();
}

void kvSlide::setText(const char* text) { setPosition(kvcfgstr_real(text ? text : "")); }

bool kvSlide::focus() {
  if (!created || nofocus || grey) return false;
  return focused || requestFocus();
}

bool kvSlide::disable() {
  const bool was = grey;
  grey = true;
  dragging = false;
  draw();
  return was;
}

bool kvSlide::enable() {
  const bool was = grey;
  grey = false;
  draw();
  return was;
}

void kvSlide::to(double p) {
  position = clamp_position(p);
  draw();
  fire(0);
}

void kvSlide::step(double delta) { to(position + delta); }

void kvSlide::drag_to(int px) {
  if (room() <= 0) return;
  const int kx = std::clamp(px - x - 2 - drag_offset_, 0, room());
  position = double(kx) * 100 / room();
  draw();
  fire(0);
}

void kvSlide::end_drag() {
  if (!dragging) return;
  dragging = false;
  draw();
  fire(0);
}

intptr_t kvSlide::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t, intptr_t,
                          intptr_t, intptr_t, intptr_t) {
  auto* s = reinterpret_cast<kvSlide*>(object);
  return s ? s->answer(code, a1, a2) : 0;
}

intptr_t kvSlide::answer(int code, intptr_t a1, intptr_t a2) {
  switch (code) {
    case KV_MSG_LBUTTONDOWN:
    case KV_MSG_LBUTTONDBL: {
      if (grey || !visible) return 0;
      if (!focused && !nofocus) requestFocus();
      const int knob_left = x + 2 + knobX();
      const int px = int(a1);
      if (px < knob_left) {
        step(-kvslide_step);
      } else if (px >= knob_left + kvslide_knob) {
        step(kvslide_step);
      } else {
        dragging = true;
        drag_offset_ = px - knob_left;
        draw();
      }
      return 1;
    }
    case KV_MSG_POINTERMOVE:
      if (dragging && !grey) drag_to(int(a1));
      return 1;
    case KV_MSG_LBUTTONUP:
    case KV_CHILD_LEAVE:
      hover = false;
      end_drag();
      return 1;
    case KV_CHILD_ENTER: hover = true; return 1;
    case KV_MSG_WHEELUP:
    case KV_MSG_WHEELDOWN:
      if (grey || !visible) return 0;
      step(code == KV_MSG_WHEELUP ? kvslide_step : -kvslide_step);
      return 1;
    case KV_MSG_KEYDOWN:
      if (grey || !visible) return 0;
      switch (a1) {
        case KV_KEY_RIGHT:
        case KV_KEY_UP: step(kvslide_step); return 1;
        case KV_KEY_LEFT:
        case KV_KEY_DOWN: step(-kvslide_step); return 1;
        case KV_KEY_END: to(100); return 1;
        case KV_KEY_HOME: to(0); return 1;
        default: return 0;
      }
    case KV_CHILD_HIDE:
      dragging = hover = false;
      return kvcontrol_answer_host(*this, code, a1, a2);
    default: return kvcontrol_answer_host(*this, code, a1, a2);
  }
}

void kvSlide::draw() {
  if (!created || !visible || !hostsurface) return;
  kvpxmap* p = hostsurface;
  const int face = scheme[KV_COLOR_GREY];
  // The track inside a sunken frame; while focused a second line surrounds it.
  kvdraw_fillrect(p, x + 2, y + 2, width - 4, height - 4, face);
  kvpaint_sunken(p, *this, x, y, width, height);
  kvdraw_rect(p, x - 1, y - 1, width + 2, height + 2, focused && !grey ? scheme[KV_COLOR_TEXT] : transcolor);
  if (showPos) {
    const int shown = int(std::lround(position));
    const std::string text = std::to_string(shown) + "%";
    const int font5 = small_font();
    const int tw = kvfont_textwidth(font5, text.c_str());
    const int tx = shown >= 25 ? x + 4 : x + width - 16 - tw / 2;
    const int ty = y + (height - kvfont_height(font5)) / 2;
    kvfont_drawtext(p, font5, tx + 1, ty + 1, 0xFFFFFF, false, false, -1, 0, -1, text.c_str());
    kvfont_drawtext(p, font5, tx - 1, ty - 1, 0xC0C0C0, false, false, -1, 0, -1, text.c_str());
    kvfont_drawtext(p, font5, tx, ty, 0x808080, false, false, -1, 0, -1, text.c_str());
  }
  const int kx = x + 2 + knobX(), ky = y + 3, kh = std::max(1, height - 6);
  kvdraw_fillrect(p, kx, ky, kvslide_knob, kh, dragging ? scheme[KV_COLOR_LIGHT] : face);
  kvpaint_raised(p, *this, kx, ky, kvslide_knob, kh);
  const int groove = kx + kvslide_knob / 2 - 1;
  kvdraw_line(p, groove, ky + 2, groove, ky + kh - 3, grey ? scheme[KV_COLOR_TEXTGREY] : 0x959595);
  kvdraw_line(p, groove + 1, ky + 2, groove + 1, ky + kh - 3, 0xFFFFFF);
  if (!host(KV_HOST_HIDDEN)) update();
}
