// kvButton: creation, input and drawing.
#include "toolkit/widgets/controls/button.h"

#include <algorithm>

#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/base/base.h"

namespace {

bool activation_key(intptr_t key) { return key == 10 || key == 13 || key == KV_KEY_SPACE; }

int channel_sum(int colour) { return ((colour >> 16) & 255) + ((colour >> 8) & 255) + (colour & 255); }

}  // namespace

kvButton::kvButton() {
  self = &kvButton::message;
  kvpxmap_init(&image_);
  kvpxmap_init(&greyed_);
}

kvButton::~kvButton() { destroy(); }

bool kvButton::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvButton::vcreate(const char* format, va_list args) {
  if (created) {
    stop_repeat();
    detach();
  }
  attach();
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);
  label = t.empty() ? std::string() : t[0].substr(0, kvbutton_label_max);
  kvgeometry g = kvcontrol_geometry(*this, t, 1);
  const kvcontrol_common common = kvcontrol_attributes(*this, t, 1);
  attr = kvcfg_btnattr{};
  kvcfgstr_btnattr(t, 1, attr);
  if (attr.hyperlink) {
    highlightColour = 0x0000FF;
    activeColour = 0x8000FF;
    kvcfgstr_highlightcolor(t, 1, highlightColour);
    kvcfgstr_activecolor(t, 1, activeColour);
  }
  url.clear();
  kvcfgstr_lookup_text(kvcfgstr_leftover(t, 1), "url", url);
  if (attr.nofocus || attr.hyperlink) nofocus = true;

  face = common.bgcolour_given ? bgcolor : scheme[KV_COLOR_GREY];
  hoverFace = common.bgcolour_given ? kvcolor_adjust(bgcolor, 32) : scheme[KV_COLOR_LIGHT];
  if (common.textcolour_given)
    labelColour = textcolor;
  else if (common.bgcolour_given && channel_sum(bgcolor) < 384)
    labelColour = 0xFFFFFF;
  else
    labelColour = scheme[KV_COLOR_TEXT];
  if (transcolor == -1) transcolor = int(host(KV_HOST_BGCOLOR));
  if (transcolor == -1) transcolor = scheme[KV_COLOR_GREY];

  const int text_w = kvfont_textwidth(font, label.c_str()), line_h = kvcontrol_lineheight(*this);
  if (attr.hyperlink)
    kvcontrol_resolve(*this, g, text_w + 1, line_h + 1);
  else
    kvcontrol_resolve(*this, g, text_w + 20 + (lamp_ ? 10 : 0), line_h + 8);

  pressed = attr.pressed;
  hover = false;
  focused = false;
  registerRegion(KV_REGION_MOUSE | KV_REGION_FOCUSABLE | KV_REGION_HOVER);
  created = true;
  layout_label();
  draw();
  return true;
}

void kvButton::destroy() {
  stop_repeat();
  if (hover && attr.hyperlink) kvsetcursor("standard");
  detach();
  release_images();
  created = false;
  hover = pressed = false;
}

void kvButton::release_images() {
  kvpxmap_free(&image_);
  kvpxmap_free(&greyed_);
  has_image_ = false;
}

bool kvButton::setImage(const char* const* xpm_lines) {
  release_images();
  if (xpm_lines) {
    has_image_ = kvpxmap_createfrommem_xpm(&image_, xpm_lines) &&
                 kvpxmap_duplicate(&greyed_, &image_, 0, 0, image_.width, image_.height);
    if (has_image_)
      kvpxmap_greyed(&greyed_);
    else
      release_images();
  }
  layout_label();
  draw();
  return has_image_;
}

void kvButton::layout_label() {
  const int text_w = kvfont_textwidth(font, label.c_str()), line_h = kvcontrol_lineheight(*this);
  if (attr.hyperlink) {
    // The control is exactly as wide as its text unless the configuration
    // made it wider: the label starts at the left edge.
    labelX = std::max(0, (width - text_w) / 2);
    labelY = std::max(0, (height - line_h) / 2);
    return;
  }
  labelX = std::max(4, (width - text_w) / 2);
  labelY = std::max(1, (height - line_h) / 2);
  if (attr.toolbutton) labelY = height - line_h - 4;
  if (lamp_) labelX = std::max(14, labelX + 10);
}

void kvButton::press(bool on) {
  if (pressed == on) return;
  pressed = on;
  if (!pressed) stop_repeat();
  draw();
}

bool kvButton::focus() {
  if (!created || nofocus || grey) return false;
  if (focused) return true;
  return requestFocus();
}

bool kvButton::disable() {
  const bool was = grey;
  grey = true;
  stop_repeat();
  draw();
  return was;
}

bool kvButton::enable() {
  const bool was = grey;
  grey = false;
  draw();
  return was;
}

void kvButton::redraw_if(bool changed) {
  if (changed) draw();
}

// ---- Repeating while held ----------------------------------------------------------

void kvButton::start_repeat() {
  repeating_ = true;
  kvtimer_add(&kvButton::repeat, reinterpret_cast<intptr_t>(this), kvbutton_repeat_first_ms, 0);
}

void kvButton::stop_repeat() {
  if (repeating_) kvtimer_remove(reinterpret_cast<intptr_t>(this), 0);
  repeating_ = false;
}

intptr_t kvButton::repeat(intptr_t object, int, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                          intptr_t) {
  auto* b = reinterpret_cast<kvButton*>(object);
  if (!b->pressed || b->grey) {
    b->stop_repeat();
    return 0;
  }
  kvtimer_change(kvbutton_repeat_ms, object, 0);
  b->fire(0);
  return 0;
}

// ---- Input ------------------------------------------------------------------------------

intptr_t kvButton::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t, intptr_t,
                           intptr_t, intptr_t, intptr_t) {
  auto* b = reinterpret_cast<kvButton*>(object);
  return b ? b->answer(code, a1, a2) : 0;
}

intptr_t kvButton::answer(int code, intptr_t a1, intptr_t a2) {
  switch (code) {
    case KV_MSG_LBUTTONDOWN:
    case KV_MSG_LBUTTONDBL: {
      if (grey || !visible) return 0;
      bool changed = false;
      if (attr.toggle) {
        if (!pressed) {
          pressed = changed = true;
          fire(0);
        }
      } else if (!pressed) {
        pressed = changed = true;
        if (attr.mouserepeat) {
          fire(0);
          start_repeat();
        }
      }
      if (!focused && !nofocus) changed |= requestFocus();
      redraw_if(changed);
      return 1;
    }
    case KV_MSG_LBUTTONUP:
      if (grey || !visible) return 0;
      if (attr.toggle) {
        fire(codes[2]);
      } else if (pressed) {
        pressed = false;
        stop_repeat();
        draw();
        if (!attr.mouserepeat) fire(0);
      }
      return 1;
    case KV_CHILD_ENTER:
      hover = true;
      if (attr.hyperlink && !grey) kvsetcursor("hand");
      draw();
      return 1;
    case KV_CHILD_LEAVE:
      if (hover || pressed) {
        if (attr.hyperlink && !grey) kvsetcursor("standard");
        if (!attr.toggle) {
          pressed = false;
          stop_repeat();
        }
        hover = false;
        draw();
      }
      return 1;
    case KV_MSG_KEYDOWN:
      if (grey || !visible || pressed || !activation_key(a1)) return 0;
      pressed = true;
      draw();
      if (attr.toggle) fire(0);
      return 1;
    case KV_MSG_KEYUP:
      if (grey || !visible || !pressed || attr.toggle || !activation_key(a1)) return 0;
      pressed = false;
      stop_repeat();
      draw();
      fire(0);
      return 1;
    case KV_CHILD_RESIZED:
      kvcontrol_answer_host(*this, code, a1, a2);
      layout_label();
      draw();
      return 1;
    case KV_CHILD_HIDE:
      if (hover && attr.hyperlink) kvsetcursor("standard");
      hover = false;
      if (!attr.toggle) pressed = false;
      stop_repeat();
      return kvcontrol_answer_host(*this, code, a1, a2);
    case KV_CHILD_DESTROY:
      stop_repeat();
      return kvcontrol_answer_host(*this, code, a1, a2);
    default: return kvcontrol_answer_host(*this, code, a1, a2);
  }
}

// ---- Drawing ----------------------------------------------------------------------------

void kvButton::draw_content(bool shown_pressed) {
  kvpxmap* p = hostsurface;
  const int shift = shown_pressed ? 1 : 0;
  const int ink = grey ? scheme[KV_COLOR_TEXTGREY] : labelColour;
  if (attr.arrow) {
    const int ax = x + shift, ay = y + shift;
    if (attr.arrowsize == 1)
      kvdraw_bigarrow(p, label.c_str(), ax, ay, width, height, ink);
    else if (attr.arrowsize == 2)
      kvdraw_smallarrow(p, label.c_str(), ax, ay, width, height, ink);
    else
      kvdraw_arrow(p, label.c_str(), ax, ay, width, height, ink);
    return;
  }
  if (has_image_) {
    kvpxmap* picture = grey ? &greyed_ : &image_;
    const int ix = x + (width - picture->width) / 2 + shift;
    const int iy = attr.toolbutton ? y + 2 + shift : y + (height - picture->height) / 2 + shift;
    kvpxmap_merge4(p, picture, ix, iy, 0, 0, -1, -1, 0);
    if (!attr.toolbutton) return;
  }
  kvpaint_label(p, *this, font, x + labelX + shift, y + labelY + shift, labelColour, grey,
                std::max(1, width - labelX - 4), label);
}

void kvButton::draw() {
  if (!created || !visible || !hostsurface) return;
  kvpxmap* p = hostsurface;
  const bool shown_pressed = pressed && !grey;
  const bool shown_hover = hover && !grey;
  if (attr.hyperlink) {
    kvdraw_fillrect(p, x, y, width, height, transcolor);
    const int colour = shown_pressed ? activeColour : (shown_hover ? highlightColour : labelColour);
    const int shift = shown_pressed ? 1 : 0;
    kvpaint_label(p, *this, font, x + labelX + shift, y + labelY + shift, colour, grey, 0, label, true);
  } else {
    const bool lighter = shown_hover && !attr.flat && !shown_pressed;
    kvdraw_fillrect(p, x, y, width, height, lighter ? hoverFace : face);
    draw_content(shown_pressed);
    if (shown_pressed || shown_hover || focused || !attr.flat) {
      if (attr.thinframe)
        kvpaint_thin(p, *this, x, y, width, height, shown_pressed);
      else if (shown_pressed)
        kvpaint_sunken(p, *this, x, y, width, height);
      else
        kvpaint_raised(p, *this, x, y, width, height);
    }
    if (focused && !grey) {
      const int shift = shown_pressed ? 1 : 0;
      kvpaint_focus(p, x + 2 + shift, y + 2 + shift, width - 4 - shift, height - 4 - shift, labelColour);
    }
    if (attr.isdefault) kvdraw_rect(p, x - 1, y - 1, width + 2, height + 2, scheme[KV_COLOR_BLACK]);
    if (lamp_) draw_lamp();
  }
  if (!host(KV_HOST_HIDDEN)) update();
}

void kvButton::draw_lamp() {
  kvpxmap* p = hostsurface;
  const int lx = x + 5, ly = y + height / 2 - 4;
  kvdraw_fillrect(p, lx, ly, 10, 8, lampOn_ ? 0x00FF00 : face);
  kvdraw_frame3d(p, lx, ly, 10, 8, scheme[KV_COLOR_BLACK], scheme[KV_COLOR_WHITE]);
}
