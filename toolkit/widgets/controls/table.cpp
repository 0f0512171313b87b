#include "toolkit/widgets/controls/table.h"

#include <algorithm>
#include <cctype>

#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/base/base.h"

namespace {

constexpr int kMaxColumns = 1000;
constexpr int kMaxCells = 100000;
constexpr int kPadding = 8;

bool truthy(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += char(std::tolower(static_cast<unsigned char>(c)));
  return t == "1" || t == "x" || t == "y" || t == "j" || t == "yes" || t == "true" || t == "on";
}

}  // namespace

kvTable::kvTable() { self = &kvTable::message; }

kvTable::~kvTable() { destroy(); }

void kvTable::setup(int columns, int rows, const kvTableStyle& s) {
  columns_ = std::clamp(columns, 1, kMaxColumns);
  rows_ = std::clamp(rows, 1, kMaxCells / columns_);
  style = s;
  cells_.assign(std::size_t(columns_) * std::size_t(rows_), kvTableCell{});
  widths_.assign(std::size_t(columns_), 0);
}

kvTableCell* kvTable::cell(int row, int column) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
  return &cells_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
}

int kvTable::frame() const { return style.threeDFrame || style.thickFrame ? 2 : (style.border ? 1 : 0); }

int kvTable::columnWidth(int column) const {
  return column >= 0 && column < columns_ ? widths_[std::size_t(column)] : 0;
}

int kvTable::column_x(int column) const {
  int cx = frame();
  for (int c = 0; c < column && c < columns_; ++c) cx += widths_[std::size_t(c)];
  return cx;
}

void kvTable::place(int px, int py) {
  if (created) detach();
  attach();
  const int minimum = style.minColWidth > 0 ? style.minColWidth : 20;
  // Spans first: the cells under a span are covered.
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      kvTableCell& k = *cell(r, c);
      if (k.covered) continue;
      k.colspan = std::clamp(k.colspan, 1, columns_ - c);
      k.rowspan = std::clamp(k.rowspan, 1, rows_ - r);
      for (int rr = r; rr < r + k.rowspan; ++rr)
        for (int cc = c; cc < c + k.colspan; ++cc)
          if (rr != r || cc != c) cell(rr, cc)->covered = true;
    }
  for (int c = 0; c < columns_; ++c) {
    int w = minimum;
    for (int r = 0; r < rows_; ++r) {
      const kvTableCell& k = *cell(r, c);
      if (k.covered || k.colspan > 1) continue;
      const int f = k.font >= 0 ? k.font : font;
      int need = k.width > 0 ? k.width : kvfont_textwidth(f, k.text.c_str()) + kPadding;
      if (k.kind == kvTableCellKind::Bool) need = std::max(need, 13 + kPadding);
      if (k.kind == kvTableCellKind::ComboBox) need += 16;
      w = std::max(w, need);
    }
    widths_[std::size_t(c)] = w;
  }
  x = px;
  y = py;
  width = column_x(columns_) + frame();
  height = rows_ * std::max(1, style.lineHeight) + 2 * frame();
  if (transcolor == -1) transcolor = int(host(KV_HOST_BGCOLOR));
  if (transcolor == -1) transcolor = scheme[KV_COLOR_GREY];
  nofocus = true;
  registerRegion(0);
  created = true;
  draw();
}

void kvTable::destroy() {
  detach();
  created = false;
}

intptr_t kvTable::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t, intptr_t,
                          intptr_t, intptr_t, intptr_t) {
  // No pointer events and no focus: only the host's own messages.
  auto* t = reinterpret_cast<kvTable*>(object);
  return t ? kvcontrol_answer_host(*t, code, a1, a2) : 0;
}

void kvTable::draw_cell(int r, int c) {
  kvpxmap* p = hostsurface;
  const kvTableCell& k = *cell(r, c);
  if (k.covered) return;
  const int lh = std::max(1, style.lineHeight);
  const int cx = x + column_x(c), cy = y + frame() + r * lh;
  const int cw = column_x(c + k.colspan) - column_x(c), ch = k.rowspan * lh;
  const int f = k.font >= 0 ? k.font : font;
  const int ink = k.textColour >= 0 ? k.textColour : style.textColour;
  int back = k.bgColour;
  if (k.kind == kvTableCellKind::Grey && back < 0) back = scheme[KV_COLOR_GREY];
  if (back >= 0) kvdraw_fillrect(p, cx, cy, cw, ch, back);
  int tx0 = cx + kPadding / 2, room = cw - kPadding;
  switch (k.kind) {
    case kvTableCellKind::Edit:
    case kvTableCellKind::ComboBox:
      kvdraw_fillrect(p, cx + 1, cy + 1, cw - 2, ch - 2, 0xFFFFFF);
      kvpaint_sunken(p, *this, cx + 1, cy + 1, cw - 2, ch - 2);
      if (k.kind == kvTableCellKind::ComboBox) {
        kvdraw_box3d(p, cx + cw - 17, cy + 3, 14, ch - 6, scheme[KV_COLOR_GREY], scheme[KV_COLOR_WHITE],
                     scheme[KV_COLOR_DARK]);
        kvdraw_smallarrow(p, "down", cx + cw - 17, cy + 3, 14, ch - 6, scheme[KV_COLOR_TEXT]);
        room -= 16;
      }
      break;
    case kvTableCellKind::Button:
      kvdraw_fillrect(p, cx + 1, cy + 1, cw - 2, ch - 2, scheme[KV_COLOR_GREY]);
      kvpaint_raised(p, *this, cx + 1, cy + 1, cw - 2, ch - 2);
      break;
    case kvTableCellKind::Bool: {
      const int bx = cx + (cw - 13) / 2, by = cy + (ch - 13) / 2;
      kvdraw_fillrect(p, bx + 1, by + 1, 11, 11, 0xFFFFFF);
      kvpaint_sunken(p, *this, bx, by, 13, 13);
      if (truthy(k.text)) kvpaint_checkmark(p, bx + 2, by + 2, ink);
      break;
    }
    default: break;
  }
  if (k.kind != kvTableCellKind::Bool && !k.text.empty()) {
    const int tw = std::min(kvfont_textwidth(f, k.text.c_str()), room);
    int tx = tx0;
    if (k.align == 1 || k.kind == kvTableCellKind::Button) tx = cx + (cw - tw) / 2;
    if (k.align == 2) tx = cx + cw - kPadding / 2 - tw;
    const int ty = cy + (ch - kvfont_height(f)) / 2;
    kvfont_drawtext(p, f, tx, ty, ink, false, false, -1, std::max(1, room), -1, k.text.c_str());
  }
  const int rule = style.lineColour;
  if (k.ruleLeft) kvdraw_line(p, cx, cy, cx, cy + ch - 1, rule);
  if (k.ruleRight) kvdraw_line(p, cx + cw - 1, cy, cx + cw - 1, cy + ch - 1, rule);
  if (k.ruleTop) kvdraw_line(p, cx, cy, cx + cw - 1, cy, rule);
  if (k.ruleBottom) kvdraw_line(p, cx, cy + ch - 1, cx + cw - 1, cy + ch - 1, rule);
  if (style.border) kvdraw_rect(p, cx, cy, cw + 1, ch + 1, rule);
}

void kvTable::draw() {
  if (!created || !visible || !hostsurface) return;
  kvpxmap* p = hostsurface;
  kvdraw_fillrect(p, x, y, width, height, transcolor);
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) draw_cell(r, c);
  if (style.threeDFrame)
    kvpaint_sunken(p, *this, x, y, width, height);
  else if (style.thickFrame) {
    kvdraw_rect(p, x, y, width, height, scheme[KV_COLOR_BLACK]);
    kvdraw_rect(p, x + 1, y + 1, width - 2, height - 2, scheme[KV_COLOR_BLACK]);
  }
  if (!host(KV_HOST_HIDDEN)) update();
}
