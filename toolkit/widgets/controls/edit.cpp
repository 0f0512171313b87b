// kvEdit: creation, the text interface, the layout of rows, scrolling and
// drawing. Keys, pointer, clipboard and the context menu are in
// edit_input.cpp.
#include "toolkit/widgets/controls/edit.h"

#include <algorithm>
#include <cstdarg>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/text/text.h"
#include "toolkit/widgets/base/base.h"

namespace {
constexpr int kPad = 3;            // text inset inside the frame
}  // namespace

kvEdit::kvEdit() { self = &kvEdit::message; }

kvEdit::~kvEdit() { destroy(); }

bool kvEdit::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvEdit::vcreate(const char* format, va_list args) {
  if (created) destroy();
  attach();
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);
  kvgeometry g = kvcontrol_geometry(*this, t, 0);
  const kvcontrol_common common = kvcontrol_attributes(*this, t, 0, 2);
  if (!common.bgcolour_given) bgcolor = 0xFFFFFF;
  if (!common.textcolour_given) textcolor = scheme[KV_COLOR_TEXT];
  kvcfg_textattr ta;
  kvcfgstr_textattr(t, 0, ta);
  tabspace = ta.tabspace > 0 ? std::min(ta.tabspace, 64) : kvedit_default_tabspace;
  colored = ta.colored;
  showLineNumbers = ta.showlinenumbers;
  autoIndent = ta.autoindent;
  wordBreak = ta.wordbreak;
  natural_lines_ = std::clamp(ta.lines, 0, 1000);
  natural_columns_ = std::clamp(ta.columns, 0, 1000);

  const int bar = guimetrics("scrollbarwidth");
  kvcontrol_resolve(*this, g,
                    natural_columns_ > 0 ? natural_columns_ * kvfont_charwidth(font, 'x') + 2 * kPad + 4 + bar : 300,
                    natural_lines_ > 0 ? natural_lines_ * kvfont_height(font) + 2 * kPad + 4 : 150);

  text_ = kvEditText{};
  text_.setColoured(colored);
  cursor_ = anchor_ = {};
  top_ = left_ = 0;
  goal_x_ = -1;
  changed_ = false;
  has_vbar_ = has_hbar_ = false;
  layout_dirty_ = true;
  const intptr_t me = reinterpret_cast<intptr_t>(this);
  vbar.create(&kvEdit::message, me, hostsurface, x, y, 0, 0, true);
  hbar.create(&kvEdit::message, me, hostsurface, x, y, 0, 0, false);
  registerRegion(KV_REGION_MOUSE | KV_REGION_FOCUSABLE | KV_REGION_HOVER | KV_REGION_WANTSTAB);
  created = true;
  draw();
  return true;
}

void kvEdit::destroy() {
  blink_.stop();
  if (created || hostcb) detach();
  created = false;
  dragging_ = false;
}

// ---- Text interface --------------------------------------------------------------

void kvEdit::setText(const char* s) {
  std::string_view v = s ? s : "";
  if (v.size() > kvedit_max_text) v = v.substr(0, kvedit_max_text);
  text_.set(v);
  cursor_ = anchor_ = {};
  top_ = left_ = 0;
  goal_x_ = -1;
  changed_ = false;
  layout_dirty_ = true;
  draw();
}

void kvEdit::appendText(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  std::string s = kivo::core::vformat(format, args);
  va_end(args);
  const size_t room = kvedit_max_text - std::min(kvedit_max_text, text_.size());
  if (s.size() > room) s.resize(room);
  text_.insert(text_.end(), s);
  text_.seal();
  layout_dirty_ = true;
  draw();
}

void kvEdit::insertText(const char* s) {
  replace_selection(s ? s : "");
  after_edit();
}

void kvEdit::selectAll() {
  anchor_ = {};
  cursor_ = text_.end();
  scroll_to_cursor();
  draw();
}

void kvEdit::cursorToStart() { setCursor({}); }

void kvEdit::setCursor(kvTextPos pos) {
  cursor_ = anchor_ = text_.clamp(pos);
  goal_x_ = -1;
  text_.seal();
  scroll_to_cursor();
  draw();
}

std::string kvEdit::selectedText() const { return text_.text(anchor_, cursor_); }

void kvEdit::setTextColour(int colour) {
  text_.typing = colour;
  if (hasSelection()) {
    text_.setColour(anchor_, cursor_, colour);
    draw();
  }
}

void kvEdit::setFont(int f) {
  font = f;
  layout_dirty_ = true;
  scroll_to_cursor();
  draw();
}

bool kvEdit::disable() {
  const bool was = grey;
  grey = true;
  dragging_ = false;
  draw();
  return was;
}

bool kvEdit::enable() {
  const bool was = grey;
  grey = false;
  draw();
  return was;
}

// ---- Layout --------------------------------------------------------------------------

int kvEdit::text_left() const {
  int left = x + kPad + (border > 0 ? 2 : 0);
  if (showLineNumbers) {
    const int digits = int(std::to_string(std::max(1, text_.lines())).size());
    left += (digits + 1) * kvfont_charwidth(font, '0') + 2;
  }
  return left;
}

int kvEdit::text_room() const {
  const int right = x + width - kPad - (border > 0 ? 2 : 0) - (has_vbar_ ? vbar.width : 0);
  return std::max(1, right - text_left());
}

int kvEdit::view_height() const {
  return std::max(1, height - 2 * kPad - (border > 0 ? 4 : 0) - (has_hbar_ ? hbar.height : 0));
}

int kvEdit::visibleRows() const { return std::max(1, view_height() / std::max(1, kvfont_height(font))); }

int kvEdit::rowCount() {
  ensure_layout();
  return int(rows_.size());
}

// Width of the character at col when the pen is `pen` pixels into the row:
// a tab reaches the next stop.
int kvEdit::char_width(const std::string& s, int col, int pen) const {
  const unsigned char c = static_cast<unsigned char>(s[size_t(col)]);
  if (c == '\t') {
    const int stop = std::max(1, tabspace * kvfont_charwidth(font, ' '));
    return stop - pen % stop;
  }
  return kvfont_charwidth(font, c);
}

int kvEdit::x_in_row(const Row& r, int col) const {
  const std::string& s = text_.line(r.line);
  int pen = 0;
  for (int i = r.start; i < std::min(col, r.end); ++i) pen += char_width(s, i, pen);
  return pen;
}

int kvEdit::col_at(const Row& r, int px) const {
  const std::string& s = text_.line(r.line);
  int pen = 0;
  for (int i = r.start; i < r.end; ++i) {
    const int w = char_width(s, i, pen);
    if (px < pen + w / 2 + (w % 2)) return i;
    pen += w;
  }
  return r.end;
}

void kvEdit::relayout() {
  rows_.clear();
  widest_ = 0;
  // Decide the vertical bar first: it takes room from the rows.
  for (int pass = 0; pass < 2; ++pass) {
    rows_.clear();
    widest_ = 0;
    const int room = text_room();
    for (int l = 0; l < text_.lines(); ++l) {
      const std::string& s = text_.line(l);
      if (!wordBreak || s.empty()) {
        int pen = 0;
        for (int i = 0; i < int(s.size()); ++i) pen += char_width(s, i, pen);
        widest_ = std::max(widest_, pen);
        rows_.push_back({l, 0, int(s.size())});
        continue;
      }
      int start = 0;
      while (start < int(s.size())) {
        int pen = 0, i = start, last_break = -1;
        while (i < int(s.size())) {
          const int w = char_width(s, i, pen);
          if (pen + w > room && i > start) break;
          pen += w;
          if (s[size_t(i)] == ' ' || s[size_t(i)] == '\t' || s[size_t(i)] == '-') last_break = i + 1;
          ++i;
        }
        int end = i;
        // Break after the last blank or hyphen of the row, unless the word fills it.
        if (i < int(s.size()) && last_break > start) end = last_break;
        rows_.push_back({l, start, end});
        start = end;
      }
    }
    const bool need_v = int(rows_.size()) * kvfont_height(font) > view_height();
    const bool need_h = !wordBreak && widest_ > text_room();
    if (need_v == has_vbar_ && need_h == has_hbar_) break;
    has_vbar_ = need_v;
    has_hbar_ = need_h;
  }
  layout_dirty_ = false;
  update_bars();
}

void kvEdit::ensure_layout() {
  if (layout_dirty_) relayout();
}

int kvEdit::row_of(kvTextPos p) {
  ensure_layout();
  // Rows are in text order: the last row of the line that starts at or
  // before the column (so the end of a wrapped row is the next row's start).
  auto it = std::upper_bound(rows_.begin(), rows_.end(), p, [](const kvTextPos& q, const Row& r) {
    return q.line < r.line || (q.line == r.line && q.col < r.start);
  });
  if (it == rows_.begin()) return 0;
  return int(it - rows_.begin()) - 1;
}

void kvEdit::update_bars() {
  const int bw = guimetrics("scrollbarwidth"), bh = guimetrics("scrollbarheight");
  const int inner_x = x + (border > 0 ? 2 : 0), inner_y = y + (border > 0 ? 2 : 0);
  const int inner_w = width - (border > 0 ? 4 : 0), inner_h = height - (border > 0 ? 4 : 0);
  const int line = std::max(1, kvfont_height(font));
  const int rows = int(rows_.size()), shown = visibleRows();
  if (has_vbar_) {
    vbar.place(hostsurface, inner_x + inner_w - bw, inner_y, bw, inner_h - (has_hbar_ ? bh : 0));
    const int range = std::max(0, rows - shown);
    vbar.setKnob(rows > 0 ? shown * 100 / rows : 100, range > 0 ? top_ * 100 / range : 0);
  }
  if (has_hbar_) {
    hbar.place(hostsurface, inner_x, inner_y + inner_h - bh, inner_w - (has_vbar_ ? bw : 0), bh);
    const int room = text_room(), range = std::max(0, widest_ + line - room);
    hbar.setKnob(widest_ > 0 ? std::min(100, room * 100 / (widest_ + line)) : 100,
                 range > 0 ? left_ * 100 / range : 0);
  }
}

void kvEdit::set_top(int row) {
  ensure_layout();
  top_ = std::clamp(row, 0, std::max(0, int(rows_.size()) - visibleRows()));
  update_bars();
}

void kvEdit::set_left(int px) {
  ensure_layout();
  const int range = wordBreak ? 0 : std::max(0, widest_ + kvfont_height(font) - text_room());
  left_ = std::clamp(px, 0, range);
  update_bars();
}

void kvEdit::scroll_to_cursor() {
  ensure_layout();
  const int row = row_of(cursor_);
  if (row < top_) set_top(row);
  if (row >= top_ + visibleRows()) set_top(row - visibleRows() + 1);
  if (!wordBreak && !rows_.empty()) {
    const int cx = x_in_row(rows_[size_t(row)], cursor_.col);
    const int room = text_room();
    if (cx < left_) set_left(cx - room / 4);
    if (cx >= left_ + room - 1) set_left(cx - room + room / 4);
  }
}

// ---- Drawing -------------------------------------------------------------------------

void kvEdit::draw() {
  if (!created || !visible || !hostsurface || host(KV_HOST_HIDDEN)) return;
  ensure_layout();
  kvpxmap* p = hostsurface;
  kvdraw_fillrect(p, x, y, width, height, bgcolor);
  if (border > 0) kvpaint_sunken(p, *this, x, y, width, height);
  const int line = std::max(1, kvfont_height(font));
  const int left = text_left(), room = text_room();
  const int top_y = y + kPad + (border > 0 ? 2 : 0);
  const int shown = visibleRows();
  const kvTextPos sel_from = std::min(anchor_, cursor_), sel_to = std::max(anchor_, cursor_);
  const int ink = grey ? scheme[KV_COLOR_TEXTGREY] : textcolor;
  if (showLineNumbers)
    kvdraw_fillrect(p, x + (border > 0 ? 2 : 0), top_y - kPad, left - x - (border > 0 ? 2 : 0) - 2,
                    view_height() + 2 * kPad, scheme[KV_COLOR_GREY]);
  const int cursor_row = row_of(cursor_);
  for (int r = 0; r < shown && top_ + r < int(rows_.size()); ++r) {
    const Row& row = rows_[size_t(top_ + r)];
    const std::string& s = text_.line(row.line);
    const int ry = top_y + r * line;
    if (showLineNumbers && row.start == 0) {
      const std::string number = std::to_string(row.line + 1);
      kvfont_drawtext(p, font, left - 2 - kvfont_charwidth(font, '0') / 2 - kvfont_textwidth(font, number.c_str()), ry,
                      scheme[KV_COLOR_DARK], false, false, -1, 0, -1, number.c_str());
    }
    int pen = 0;
    for (int i = row.start; i < row.end; ++i) {
      const int w = char_width(s, i, pen);
      const int cx = left + pen - left_;
      pen += w;
      if (cx + w <= left) continue;
      if (cx >= left + room) break;
      const kvTextPos here{row.line, i};
      const bool selected = !grey && here >= sel_from && here < sel_to;
      if (selected) kvdraw_fillrect(p, std::max(cx, left), ry, std::min(w, left + room - cx), line, scheme[KV_COLOR_BLUE]);
      const unsigned char c = static_cast<unsigned char>(s[size_t(i)]);
      if (c == '\t' || cx < left || cx + w > left + room) continue;
      int colour = ink;
      if (selected)
        colour = scheme[KV_COLOR_TEXTSEL];
      else if (colored && !grey && text_.colour(row.line, i) >= 0)
        colour = text_.colour(row.line, i);
      kvfont_drawchar(p, font, cx, ry, colour, false, false, -1, c);
    }
    // A selected line break shows as a little selected room at the row's end.
    if (row.end == int(s.size()) && row.line + 1 < text_.lines() && !grey) {
      const kvTextPos br{row.line, row.end};
      if (br >= sel_from && br < sel_to) {
        const int cx = left + pen - left_;
        if (cx >= left && cx < left + room)
          kvdraw_fillrect(p, cx, ry, std::min(kvfont_charwidth(font, ' '), left + room - cx), line,
                          scheme[KV_COLOR_BLUE]);
      }
    }
    if (top_ + r == cursor_row && focused && !grey && blink_.on()) {
      const int cx = left + x_in_row(row, cursor_.col) - left_;
      if (cx >= left && cx <= left + room) kvdraw_line(p, cx, ry, cx, ry + line - 1, textcolor);
    }
  }
  if (has_vbar_) vbar.draw();
  if (has_hbar_) hbar.draw();
  if (has_vbar_ && has_hbar_)
    kvdraw_fillrect(p, vbar.x, hbar.y, vbar.width, hbar.height, scheme[KV_COLOR_GREY]);
  update();
}
