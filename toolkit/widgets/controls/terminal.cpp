// kvTerminal: creation, the text, scrolling and drawing.
#include "toolkit/widgets/controls/terminal.h"

#include <algorithm>

#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/base/base.h"

namespace {
constexpr int kMargin = 4;
}

kvTerminal::kvTerminal() { self = &kvTerminal::message; }

kvTerminal::~kvTerminal() { destroy(); }

bool kvTerminal::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvTerminal::vcreate(const char* format, va_list args) {
  if (created) detach();
  attach();
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);
  kvgeometry g = kvcontrol_geometry(*this, t, 0);
  // A sunken frame unless "noborder".
  const kvcontrol_common common = kvcontrol_attributes(*this, t, 0, 2);
  if (!common.bgcolour_given) bgcolor = 0xFFFFFF;
  if (!common.textcolour_given) textcolor = 0x000000;
  kvcontrol_resolve(*this, g, 400, 10 * kvcontrol_lineheight(*this) + 2 * kMargin);
  focused = hover = false;
  registerRegion(KV_REGION_MOUSE | KV_REGION_FOCUSABLE | KV_REGION_HOVER);
  created = true;
  decide_bar();
  show_end();
  return true;
}

void kvTerminal::destroy() {
  detach();
  created = false;
  has_bar_ = false;
}

int kvTerminal::visibleLines() const {
  const int lh = std::max(1, kvcontrol_lineheight(*this));
  return std::max(1, (height - 2 * kMargin) / lh);
}

void kvTerminal::add(const char* text) {
  for (const char* s = text ? text : ""; *s; ++s) {
    std::string& line = lines_.back();
    if (*s == '\n') {
      lines_.emplace_back();
      if (int(lines_.size()) > kvterminal_max_lines) lines_.pop_front();
    } else if (*s == '\t') {
      do line += ' ';
      while (line.size() % 8 != 0 && int(line.size()) < kvterminal_max_line);
    } else if (*s != '\r' && int(line.size()) < kvterminal_max_line) {
      line += *s;
    }
  }
}

void kvTerminal::setText(const char* text) {
  lines_.assign(1, std::string());
  add(text);
  decide_bar();
  show_end();
}

void kvTerminal::append(const char* text) {
  add(text);
  decide_bar();
  show_end();
}

std::string kvTerminal::text() const {
  std::string all;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) all += '\n';
    all += lines_[i];
  }
  return all;
}

void kvTerminal::decide_bar() {
  const bool needed = lineCount() > visibleLines();
  if (needed) {
    const int bw = guimetrics("scrollbarwidth");
    bar_.create(&kvTerminal::from_bar, reinterpret_cast<intptr_t>(this), hostsurface, x + width - bw, y, bw, height,
                true);
  }
  if (needed != has_bar_ && created) host(KV_HOST_OWNSCROLL, region, needed ? 1 : 0);
  has_bar_ = needed;
}

void kvTerminal::scroll_to(int line) {
  const int range = std::max(0, lineCount() - visibleLines());
  top_ = std::clamp(line, 0, range);
  if (has_bar_)
    bar_.setKnob(visibleLines() * 100 / std::max(1, lineCount()), range > 0 ? top_ * 100 / range : 0);
  draw();
}

void kvTerminal::show_end() { scroll_to(lineCount()); }

intptr_t kvTerminal::from_bar(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                              intptr_t, intptr_t, intptr_t, intptr_t) {
  auto* t = reinterpret_cast<kvTerminal*>(object);
  const int page = t->visibleLines();
  switch (code) {
    case KV_SCROLL_UP: t->scroll_to(t->top_ - 1); break;
    case KV_SCROLL_DOWN: t->scroll_to(t->top_ + 1); break;
    case KV_SCROLL_PAGEUP: t->scroll_to(t->top_ - page); break;
    case KV_SCROLL_PAGEDOWN: t->scroll_to(t->top_ + page); break;
    case KV_SCROLL_VPOS: t->scroll_to(int(int64_t(std::max(0, t->lineCount() - page)) * a1 / 100)); break;
    case kvscrollbar_drawn: t->host(KV_HOST_UPDATE, a1, a2, a3, a4); break;
    default: break;
  }
  return 0;
}

intptr_t kvTerminal::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t, intptr_t,
                             intptr_t, intptr_t, intptr_t) {
  auto* t = reinterpret_cast<kvTerminal*>(object);
  return t ? t->answer(code, a1, a2) : 0;
}

intptr_t kvTerminal::answer(int code, intptr_t a1, intptr_t a2) {
  const bool to_bar = has_bar_ && (bar_.busy() || bar_.contains(int(a1), int(a2)));
  switch (code) {
    case KV_MSG_LBUTTONDOWN:
    case KV_MSG_LBUTTONDBL:
      if (!visible) return 0;
      if (to_bar) return bar_.pointer(code, int(a1), int(a2));
      if (!focused && !nofocus && !grey) requestFocus();
      fire(0);
      return 1;
    case KV_MSG_LBUTTONUP:
    case KV_MSG_POINTERMOVE:
      if (to_bar) bar_.pointer(code, int(a1), int(a2));
      return 1;
    case KV_CHILD_LEAVE:
      if (has_bar_) bar_.pointer(KV_CHILD_LEAVE, 0, 0);
      return 1;
    case KV_MSG_WHEELUP: scroll_to(top_ - 3); return 1;
    case KV_MSG_WHEELDOWN: scroll_to(top_ + 3); return 1;
    case KV_MSG_KEYDOWN:
      switch (a1) {
        case KV_KEY_UP: scroll_to(top_ - 1); return 1;
        case KV_KEY_DOWN: scroll_to(top_ + 1); return 1;
        case KV_KEY_PAGEUP: scroll_to(top_ - visibleLines()); return 1;
        case KV_KEY_PAGEDOWN: scroll_to(top_ + visibleLines()); return 1;
        case KV_KEY_HOME: scroll_to(0); return 1;
        case KV_KEY_END: show_end(); return 1;
        default: return 0;
      }
    case KV_CHILD_RESIZED:
      kvcontrol_answer_host(*this, code, a1, a2);
      decide_bar();
      scroll_to(top_);
      return 1;
    case KV_CHILD_DESTROY:
      has_bar_ = false;
      return kvcontrol_answer_host(*this, code, a1, a2);
    default: return kvcontrol_answer_host(*this, code, a1, a2);
  }
}

void kvTerminal::draw() {
  if (!created || !visible || !hostsurface) return;
  kvpxmap* p = hostsurface;
  kvdraw_fillrect(p, x, y, width, height, grey ? scheme[KV_COLOR_GREY] : bgcolor);
  const int lh = std::max(1, kvcontrol_lineheight(*this));
  const int text_w = width - 2 * kMargin - (has_bar_ ? bar_.width : 0);
  const int ink = grey ? scheme[KV_COLOR_TEXTGREY] : textcolor;
  for (int row = 0; row < visibleLines() && top_ + row < lineCount(); ++row)
    kvfont_drawtext(p, font, x + kMargin, y + kMargin + row * lh, ink, false, false, -1, std::max(1, text_w), -1,
                    lines_[std::size_t(top_ + row)].c_str());
  if (border > 0) kvpaint_sunken(p, *this, x, y, width, height);
  if (focused) kvpaint_focus(p, x + 2, y + 2, width - 4 - (has_bar_ ? bar_.width : 0), height - 4, ink);
  if (has_bar_) bar_.draw();
  if (!host(KV_HOST_HIDDEN)) update();
}
