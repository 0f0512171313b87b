// kvCheckBox: creation, input and drawing.
#include "toolkit/widgets/controls/checkbox.h"

#include <algorithm>

#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/base/base.h"

namespace {

// 12 x 12; digits are colour indexes 1 to 6 (see draw_round).
constexpr char kRoundBox[] =
    "    1111    "
    "  11222211  "
    " 1223333226 "
    " 1233333346 "
    "123335533346"
    "123355553346"
    "123355553346"
    "123335533346"
    " 1233333346 "
    " 1443333446 "
    "  66444466  "
    "    6666    ";

}  // namespace

kvCheckBox::kvCheckBox() { self = &kvCheckBox::message; }

kvCheckBox::~kvCheckBox() { destroy(); }

bool kvCheckBox::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvCheckBox::vcreate(const char* format, va_list args) {
  if (created) detach();
  attach();
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);
  label = t.empty() ? std::string() : t[0].substr(0, kvcheckbox_label_max);
  kvgeometry g = kvcontrol_geometry(*this, t, 1);
  // color=/col= name the mark here; they go before the text colour group.
  markColour = 0x000000;
  kvcfgstr_color_attr(t, 1, markColour);
  if (markColour == -1) markColour = 0x000000;
  const kvcontrol_common common = kvcontrol_attributes(*this, t, 1);
  attr = kvcfg_chkattr{};
  kvcfgstr_chkattr(t, 1, attr);
  boxColour = common.bgcolour_given ? bgcolor : 0xFFFFFF;
  labelColour = common.textcolour_given ? textcolor : scheme[KV_COLOR_TEXT];
  if (transcolor == -1) transcolor = int(host(KV_HOST_BGCOLOR));
  if (transcolor == -1) transcolor = scheme[KV_COLOR_GREY];
  const int text_w = attr.boxonly ? 0 : kvfont_textwidth(font, label.c_str());
  kvcontrol_resolve(*this, g, text_w + 25, kvcontrol_lineheight(*this) + 8);
  checked = attr.checked;
  focused = hover = false;
  registerRegion(KV_REGION_MOUSE | KV_REGION_FOCUSABLE);
  created = true;
  draw();
  return true;
}

void kvCheckBox::destroy() {
  detach();
  created = false;
}

void kvCheckBox::setChecked(bool on) {
  if (checked == on) return;
  checked = on;
  draw();
}

bool kvCheckBox::focus() {
  if (!created || nofocus || grey) return false;
  return focused || requestFocus();
}

bool kvCheckBox::disable() {
  const bool was = grey;
  grey = true;
  draw();
  return was;
}

bool kvCheckBox::enable() {
  const bool was = grey;
  grey = false;
  draw();
  return was;
}

void kvCheckBox::change(bool on) {
  checked = on;
  draw();
  fire(0);
}

intptr_t kvCheckBox::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t, intptr_t,
                             intptr_t, intptr_t, intptr_t) {
  auto* c = reinterpret_cast<kvCheckBox*>(object);
  return c ? c->answer(code, a1, a2) : 0;
}

intptr_t kvCheckBox::answer(int code, intptr_t a1, intptr_t a2) {
  switch (code) {
    case KV_MSG_LBUTTONDOWN:
    case KV_MSG_LBUTTONDBL:
      if (grey || !visible) return 0;
      checked = !checked;
      if (!focused && !nofocus) requestFocus();
      draw();
      fire(0);
      return 1;
    case KV_MSG_KEYDOWN:
      if (grey || !visible) return 0;
      switch (a1) {
        case KV_KEY_SPACE: change(!checked); return 1;
        case 10:
        case 13: host(KV_HOST_NEXTFOCUS); return 1;
        case '1':
        case 'j':
        case 'y': change(true); return 1;
        case '0':
        case 'n': change(false); return 1;
        default: return 0;
      }
    default: return kvcontrol_answer_host(*this, code, a1, a2);
  }
}

void kvCheckBox::draw_square(int bx, int by) {
  kvpxmap* p = hostsurface;
  const int inner = kvcheckbox_box - 2;
  kvdraw_fillrect(p, bx + 1, by + 1, inner, inner, grey ? scheme[KV_COLOR_GREY] : boxColour);
  if (attr.flat)
    kvdraw_rect(p, bx, by, kvcheckbox_box, kvcheckbox_box,
                attr.lightframe ? scheme[KV_COLOR_DARK] : scheme[KV_COLOR_BLACK]);
  else
    kvpaint_sunken(p, *this, bx, by, kvcheckbox_box, kvcheckbox_box);
  if (checked)
    kvpaint_checkmark(p, bx + 2, by + 2, grey ? scheme[KV_COLOR_TEXTGREY] : markColour);
}

void kvCheckBox::draw_round(int bx, int by) {
  const int box = grey ? scheme[KV_COLOR_GREY] : boxColour;
  int dot = box;
  if (checked) dot = grey ? scheme[KV_COLOR_DARK] : markColour;
  const int colours[6] = {scheme[KV_COLOR_BLACK], scheme[KV_COLOR_LIGHT], box, scheme[KV_COLOR_DARKC0], dot, box};
  kvdraw_colorpattern(hostsurface, bx, by, kRoundBox, 12, 12, colours);
}

void kvCheckBox::draw() {
  if (!created || !visible || !hostsurface) return;
  kvpxmap* p = hostsurface;
  if (!attr.boxonly) kvdraw_fillrect(p, x, y, width, height, transcolor);
  const int bx = attr.boxonly ? x + (width - kvcheckbox_box) / 2 : x;
  const int by = y + (height - kvcheckbox_box) / 2;
  if (attr.round)
    draw_round(bx, by);
  else
    draw_square(bx, by);
  const bool has_label = !attr.boxonly && !label.empty();
  if (has_label) {
    const int line_h = kvcontrol_lineheight(*this);
    const int lx = x + kvcheckbox_box + 3, ly = y + (height - line_h) / 2;
    const int room = std::max(1, width - kvcheckbox_box - 4);
    kvpaint_label(p, *this, font, lx, ly, labelColour, grey, room, label);
    if (focused) {
      const int shown = std::min(kvfont_textwidth(font, label.c_str()), room);
      kvpaint_focus(p, lx - 2, ly - 1, shown + 4, line_h + 2, labelColour);
    }
  } else if (focused) {
    kvpaint_focus(p, bx - 2, by - 2, kvcheckbox_box + 4, kvcheckbox_box + 4, labelColour);
  }
  if (!host(KV_HOST_HIDDEN)) update();
}
