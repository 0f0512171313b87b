// kvLineInput: creation, text access and drawing.
// Keys, pointer and clipboard are in lineinput_input.cpp.
#include "toolkit/widgets/controls/lineinput.h"

#include <algorithm>
#include <cstdarg>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/text_input.h"

namespace {
constexpr int kPad = 4;           // text inset from the left and right edges
constexpr int kDefaultWidth = 100;
}  // namespace

kvLineInput::kvLineInput() { self = &kvLineInput::message; }

kvLineInput::~kvLineInput() { destroy(); }

bool kvLineInput::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvLineInput::vcreate(const char* format, va_list args) {
  if (created) destroy();
  attach();
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);

  kvgeometry g = kvcontrol_geometry(*this, t, 0);
  const kvcontrol_common common = kvcontrol_attributes(*this, t, 0, 2);
  if (!common.bgcolour_given) bgcolor = 0xFFFFFF;
  if (!common.textcolour_given) textcolor = scheme[KV_COLOR_TEXT];
  kvcfg_lineinput li;
  kvcfgstr_lineinput(t, 0, li);
  maxLength = li.maxlen > 0 ? std::min(li.maxlen, kvlineinput_max_text) : kvlineinput_max_text;
  rightAligned = li.right;
  enterFires = li.keepfocus;
  password = li.password;

  const int line = kvfont_height(font);
  kvcontrol_resolve(*this, g, kDefaultWidth, line + 8);
  textY = (height - line) / 2;

  text_ = li.has_text ? li.text.substr(0, size_t(kvlineinput_max_text)) : std::string();
  cursor_ = int(text_.size());
  first_ = 0;
  sel_start_ = sel_end_ = anchor_ = 0;
  shift_down_ = dragging_ = false;
  registerRegion(KV_REGION_MOUSE | KV_REGION_FOCUSABLE | KV_REGION_HOVER);
  created = true;
  scroll_to_cursor();
  draw();
  return true;
}

void kvLineInput::destroy() {
  blink_.stop();
  if (created || hostcb) detach();
  created = false;
  focused = false;
  dragging_ = shift_down_ = false;
}

void kvLineInput::setText(const char* s) {
  text_ = s ? std::string(s).substr(0, size_t(kvlineinput_max_text)) : std::string();
  cursor_ = int(text_.size());
  sel_start_ = sel_end_ = anchor_ = cursor_;
  first_ = 0;
  scroll_to_cursor();
  draw();
}

int kvLineInput::getValue() const { return kvcfgstr_int(text_); }

void kvLineInput::setValue(int value) { setText(std::to_string(value).c_str()); }

bool kvLineInput::disable() {
  const bool was = grey;
  grey = true;
  dragging_ = false;
  draw();
  return was;
}

bool kvLineInput::enable() {
  const bool was = grey;
  grey = false;
  draw();
  return was;
}

std::string kvLineInput::selectedText() const {
  return hasSelection() ? text_.substr(size_t(sel_start_), size_t(sel_end_ - sel_start_)) : std::string();
}

void kvLineInput::selectAll() {
  sel_start_ = anchor_ = 0;
  sel_end_ = cursor_ = int(text_.size());
  scroll_to_cursor();
  draw();
}

// ---- Geometry of the text --------------------------------------------------------

std::string kvLineInput::shown() const { return password ? std::string(text_.size(), '*') : text_; }

int kvLineInput::area_right() const { return x + width - kPad - rightReserve; }

int kvLineInput::text_left() const {
  if (rightAligned && first_ == 0) {
    const int w = kvfont_textwidth(font, shown().c_str());
    const int room = width - 2 * kPad - rightReserve;
    if (w < room) return area_right() - w;
  }
  return x + kPad;
}

int kvLineInput::index_at(int px) const { return kvtext_hit(font, shown(), first_, px - text_left()); }

void kvLineInput::scroll_to_cursor() {
  const std::string s = shown();
  const int room = std::max(1, area_right() - (x + kPad));
  cursor_ = std::clamp(cursor_, 0, int(s.size()));
  first_ = std::clamp(first_, 0, cursor_);
  // The cursor stays inside the field...
  while (first_ < cursor_ && kvtext_width(font, s, first_, cursor_) > room) ++first_;
  // ...and no room is wasted at the right end when the text got shorter.
  while (first_ > 0 && kvtext_width(font, s, first_ - 1, int(s.size())) <= room) --first_;
}

// ---- Drawing -------------------------------------------------------------------------

void kvLineInput::draw() {
  if (!created || !visible || !hostsurface || host(KV_HOST_HIDDEN)) return;
  kvpxmap* p = hostsurface;
  kvdraw_fillrect(p, x, y, width - rightReserve, height, bgcolor);
  if (border > 0) kvpaint_sunken(p, *this, x, y, width, height);
  const std::string s = shown();
  const int right = area_right();
  const int ink = grey ? scheme[KV_COLOR_TEXTGREY] : textcolor;
  const int line = kvfont_height(font);
  const int ty = y + textY;
  int px = text_left();
  int cursor_x = px;
  for (int i = first_; i < int(s.size()); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[size_t(i)]);
    const int w = kvfont_charwidth(font, c);
    if (px + w > right) break;
    const bool selected = !grey && i >= sel_start_ && i < sel_end_;
    if (selected) kvdraw_fillrect(p, px, ty, w, line, scheme[KV_COLOR_BLUE]);
    kvfont_drawchar(p, font, px, ty, selected ? scheme[KV_COLOR_TEXTSEL] : ink, false, false, -1, c);
    px += w;
    if (i + 1 == cursor_) cursor_x = px;
  }
  if (cursor_ == first_) cursor_x = text_left();
  if (focused && !grey && blink_.on() && cursor_x <= right)
    kvdraw_line(p, cursor_x, ty, cursor_x, ty + line - 1, textcolor);
  update();
}
