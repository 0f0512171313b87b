#include "toolkit/widgets/controls/combobox.h"

#include <algorithm>
#include <cstdarg>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/popup_list.h"

kvComboBox::kvComboBox() { self = &kvComboBox::message; }

kvComboBox::~kvComboBox() { destroy(); }

bool kvComboBox::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvComboBox::vcreate(const char* format, va_list args) {
  if (created) destroy();
  attach();
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);
  // "start" and "nobutton" are looked up in the whole text.
  std::string whole;
  for (const std::string& token : t) whole += token + ",";
  const int start = kvcfgstr_lookup_int(whole, "start", 0);
  noButton = kvcfgstr_lookup_flag(whole, "nobutton");

  kvgeometry g = kvcontrol_geometry(*this, t, 0);
  const kvcontrol_common common = kvcontrol_attributes(*this, t, 0, 2);
  if (!common.bgcolour_given) bgcolor = 0xFFFFFF;
  if (!common.textcolour_given) textcolor = scheme[KV_COLOR_TEXT];
  rightAligned = false;
  kvcfgstr_align(t, 0, rightAligned);
  std::vector<std::string> items;
  kvcfgstr_entries(t, 0, items, kvcombobox_max_entries);
  entries_.clear();
  for (const std::string& item : items) addEntry(item.c_str());

  int widest = 0;
  for (const std::string& e : entries_) widest = std::max(widest, kvfont_textwidth(font, e.c_str()));
  kvcontrol_resolve(*this, g, widest + 12 + button_width(), kvfont_height(font) + 4);
  selected_ = entries_.empty() ? 0 : std::clamp(start, 0, count() - 1);
  open_ = false;
  registerRegion(KV_REGION_MOUSE | KV_REGION_FOCUSABLE | KV_REGION_HOVER);
  created = true;
  draw();
  return true;
}

void kvComboBox::destroy() {
  if (created || hostcb) detach();
  created = false;
}

std::string kvComboBox::getText() const { return entries_.empty() ? std::string() : entries_[size_t(selected_)]; }

void kvComboBox::setValue(int i) {
  if (entries_.empty()) return;
  selected_ = std::clamp(i, 0, count() - 1);
  draw();
}

bool kvComboBox::setText(const char* text) {
  const std::string wanted = text ? text : "";
  for (int i = 0; i < count(); ++i)
    if (entries_[size_t(i)] == wanted) {
      setValue(i);
      return true;
    }
  return false;
}

void kvComboBox::addEntry(const char* text) {
  if (count() >= kvcombobox_max_entries) return;
  entries_.push_back(std::string(text ? text : "").substr(0, size_t(kvcombobox_max_entry)));
  if (created) draw();
}

void kvComboBox::clearEntries() {
  entries_.clear();
  selected_ = 0;
  draw();
}

bool kvComboBox::disable() {
  const bool was = grey;
  grey = true;
  draw();
  return was;
}

bool kvComboBox::enable() {
  const bool was = grey;
  grey = false;
  draw();
  return was;
}

int kvComboBox::button_width() const { return noButton ? 0 : std::max(12, kvfont_height(font) + 2); }

void kvComboBox::draw() {
  if (!created || !visible || !hostsurface || host(KV_HOST_HIDDEN)) return;
  kvpxmap* p = hostsurface;
  const int bw = button_width();
  kvdraw_fillrect(p, x, y, width, height, grey ? scheme[KV_COLOR_GREY] : bgcolor);
  if (border > 0) kvpaint_sunken(p, *this, x, y, width, height);
  const int inset = border > 0 ? 2 : 0;
  const int line = kvfont_height(font);
  const int field_w = width - bw - 2 * inset;
  if (!entries_.empty()) {
    const std::string& text = entries_[size_t(selected_)];
    const int tw = kvfont_textwidth(font, text.c_str());
    int tx = x + inset + 2;
    if (rightAligned && tw < field_w - 4) tx = x + inset + field_w - 2 - tw;
    int ink = grey ? scheme[KV_COLOR_TEXTGREY] : textcolor;
    if (focused && !grey) {
      kvdraw_fillrect(p, x + inset + 1, y + inset + 1, field_w - 2, height - 2 * inset - 2, scheme[KV_COLOR_BLUE]);
      ink = scheme[KV_COLOR_TEXTSEL];
    }
    kvfont_drawtext(p, font, tx, y + (height - line) / 2, ink, false, false, -1, std::max(1, field_w - 4), -1,
                    text.c_str());
  }
  if (bw > 0) {
    const int bx = x + width - inset - bw, by = y + inset, bh = height - 2 * inset;
    kvdraw_fillrect(p, bx, by, bw, bh, scheme[KV_COLOR_GREY]);
    kvpaint_raised(p, *this, bx, by, bw, bh);
    kvdraw_arrow(p, "down", bx, by, bw, bh, grey ? scheme[KV_COLOR_TEXTGREY] : scheme[KV_COLOR_TEXT]);
  }
  update();
}

// ---- Input ---------------------------------------------------------------------------

intptr_t kvComboBox::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t, intptr_t,
                             intptr_t, intptr_t, intptr_t) {
  auto* c = reinterpret_cast<kvComboBox*>(object);
  return c ? c->answer(code, a1, a2) : 0;
}

void kvComboBox::choose(int i) {
  if (i < 0 || i >= count()) return;
  selected_ = i;
  draw();
  fire(0, i);
}

void kvComboBox::step(int delta) {
  const int next = selected_ + delta;
  if (next >= 0 && next < count()) choose(next);
}

void kvComboBox::openList() {
  if (open_ || entries_.empty() || !created) return;
  const int line = kvfont_height(font);
  int widest = 0;
  for (const std::string& e : entries_) widest = std::max(widest, kvfont_textwidth(font, e.c_str()) + 8);
  const int w = std::max(width, widest + 2);
  const int sx = int(host(KV_HOST_SCREENX)) + x;
  const int sy = int(host(KV_HOST_SCREENY)) + y + height;
  // As many rows as fit below the field (or above it, when there is more
  // room there); the rest scrolls.
  const int screen_h = kvsetting("screenys");
  const int below = screen_h - sy, above = sy - height;
  const bool up = below < (count() * line + 4) && above > below;
  const int rows = std::clamp(((up ? above : below) - 4) / std::max(1, line), 1, count());
  const int h = rows * line + 4;
  kvPopupStyle style;
  style.menu = false;
  style.font = font;
  style.row_height = line;
  style.max_rows = rows;
  style.highlight = selected_;
  open_ = true;
  const int chosen = kvpopup_run(entries_, sx, up ? sy - height - h : sy, w, h, style);
  open_ = false;
  if (chosen >= 0) choose(chosen);
}

intptr_t kvComboBox::answer(int code, intptr_t a1, intptr_t) {
  switch (code) {
    case KV_CHILD_DESTROY:
      forget_host();
      created = false;
      return 0;
    case KV_CHILD_TAKEFOCUS:
      if (nofocus || grey || !visible || !created) return 0;
      focused = true;
      draw();
      return 1;
    case KV_CHILD_LOSEFOCUS:
      focused = false;
      draw();
      return 0;
    case KV_CHILD_REDRAW: draw(); return 0;
    case KV_CHILD_ENTER: hover = true; return 0;
    case KV_CHILD_LEAVE: hover = false; return 0;
    case KV_CHILD_SHOW:
      visible = true;
      draw();
      return 0;
    case KV_CHILD_HIDE:
      visible = false;
      focused = false;
      return 0;
    case KV_MSG_LBUTTONDOWN:
    case KV_MSG_LBUTTONDBL:
      if (grey) return 0;
      if (!focused && !nofocus) requestFocus();
      openList();
      return 0;
    case KV_MSG_WHEELUP:
    case KV_MSG_WHEELDOWN:
      if (!grey) step(code == KV_MSG_WHEELUP ? -1 : 1);
      return 0;
    case KV_MSG_KEYDOWN:
      if (grey || !focused) return 0;
      if (a1 == KV_KEY_UP || a1 == KV_KEY_DOWN) step(a1 == KV_KEY_UP ? -1 : 1);
      if (a1 == KV_KEY_ENTER || a1 == 13 || a1 == KV_KEY_SPACE) openList();
      return 0;
    default: return 0;
  }
}
