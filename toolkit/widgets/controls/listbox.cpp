// kvListBox: creation, lines, layout with the scroll bar, drawing.
// Pointer, keys and scrolling are in listbox_input.cpp.
#include "toolkit/widgets/controls/listbox.h"

#include <algorithm>
#include <cstdarg>
#include <numeric>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/text/text.h"
#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/text_input.h"

namespace {
const std::string kNoLine;
constexpr int kInset = 4;  // rows start this far below the top edge
constexpr int kDefaultWidth = 150, kDefaultHeight = 100;
constexpr int kBox = 13;   // the check box of a choose box
}  // namespace

kvListBox::kvListBox() { self = &kvListBox::message; }

kvListBox::~kvListBox() { destroy(); }

bool kvListBox::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvListBox::vcreate(const char* format, va_list args) {
  if (created) destroy();
  attach();
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);
  kvgeometry g = kvcontrol_geometry(*this, t, 0);
  kvcontrol_resolve(*this, g, kDefaultWidth, kDefaultHeight);
  const kvcontrol_common common = kvcontrol_attributes(*this, t, 0, 2);
  if (!common.bgcolour_given) bgcolor = 0xFFFFFF;
  if (!common.textcolour_given) textcolor = scheme[KV_COLOR_TEXT];
  markedLines = chooseBox = false;
  kvcfgstr_flag(t, 0, "markedlines", markedLines);
  kvcfgstr_flag(t, 0, "choosebox", chooseBox);
  std::vector<std::string> entries;
  kvcfgstr_entries(t, 0, entries);

  lines_.clear();
  checks_.clear();
  for (std::string& e : entries) {
    reserve_one();
    lines_.push_back(std::move(e));
    checks_.push_back(0);
  }
  selected_ = 0;
  top_ = 0;
  last_checked_ = -1;
  refilling_ = false;
  has_bar_ = false;
  registerRegion(KV_REGION_MOUSE | KV_REGION_FOCUSABLE | KV_REGION_HOVER);
  created = true;
  layout();
  draw();
  return true;
}

void kvListBox::destroy() {
  if (created || hostcb) {
    kvrefresh_unmark(&kvListBox::message, reinterpret_cast<intptr_t>(this));
    detach();
  }
  vbar.create(nullptr, 0, nullptr, 0, 0, 0, 0, true);
  created = false;
  has_bar_ = false;
}

// ---- Lines ---------------------------------------------------------------------------

void kvListBox::reserve_one() {
  if (lines_.size() == lines_.capacity()) {
    lines_.reserve(lines_.size() + size_t(kvlistbox_grow));
    checks_.reserve(lines_.capacity());
  }
}

void kvListBox::addLine(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  std::string text = kivo::core::vformat(format, args);
  va_end(args);
  reserve_one();
  lines_.push_back(std::move(text));
  checks_.push_back(0);
  if (refilling_) return;
  layout();
  refresh_later();
}

void kvListBox::setLine(int i, const char* text) {
  if (i < 0 || i >= count()) return;
  lines_[size_t(i)] = text ? text : "";
  refresh_later();
}

const std::string& kvListBox::line(int i) const { return i >= 0 && i < count() ? lines_[size_t(i)] : kNoLine; }

int kvListBox::getText(std::string& out) const {
  if (selected_ < 0 || selected_ >= count()) return -1;
  out = lines_[size_t(selected_)];
  return selected_;
}

int kvListBox::getValue() const { return selected_ >= 0 && selected_ < count() ? selected_ : -1; }

void kvListBox::setValue(int i) {
  if (lines_.empty()) return;
  selected_ = std::clamp(i, 0, count() - 1);
  show_selected();
  draw();
}

void kvListBox::clearText() {
  lines_.clear();
  checks_.clear();
  selected_ = 0;
  top_ = 0;
  layout();
  draw();
}

void kvListBox::beginRefill() {
  refilling_ = true;
  lines_.clear();
  checks_.clear();
}

void kvListBox::endRefill() {
  refilling_ = false;
  top_ = 0;
  selected_ = focused ? 0 : -1;
  layout();
  draw();
}

void kvListBox::sort() {
  std::vector<size_t> order(lines_.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::vector<std::string> keys;
  keys.reserve(lines_.size());
  for (const std::string& s : lines_) keys.push_back(kvtext_lower(s));
  // Stable, as the exchange sort of neighbours it replaces.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<std::string> sorted_lines;
  std::vector<unsigned char> sorted_checks;
  sorted_lines.reserve(lines_.capacity());
  sorted_checks.reserve(checks_.capacity());
  for (size_t i : order) {
    sorted_lines.push_back(std::move(lines_[i]));
    sorted_checks.push_back(checks_[i]);
  }
  lines_.swap(sorted_lines);
  checks_.swap(sorted_checks);
  refresh_later();
}

bool kvListBox::checked(int i) const { return i >= 0 && i < count() && checks_[size_t(i)] != 0; }

void kvListBox::setChecked(int i, bool on) {
  if (i < 0 || i >= count()) return;
  checks_[size_t(i)] = on ? 1 : 0;
  refresh_later();
}

bool kvListBox::disable() {
  const bool was = grey;
  grey = true;
  draw();
  return was;
}

bool kvListBox::enable() {
  const bool was = grey;
  grey = false;
  draw();
  return was;
}

void kvListBox::refresh_later() { kvrefresh_mark(&kvListBox::message, reinterpret_cast<intptr_t>(this)); }

// ---- Layout --------------------------------------------------------------------------

int kvListBox::bar_width() const { return has_bar_ ? vbar.width : 0; }

void kvListBox::layout() {
  row_height_ = std::max(1, kvfont_height(font));
  visible_rows_ = std::min(std::max(0, (height - 2 * kInset) / row_height_), count());
  const bool needs_bar = visible_rows_ < count();
  if (needs_bar) {
    const int bw = guimetrics("scrollbarwidth");
    if (!has_bar_) {
      vbar.create(&kvListBox::message, reinterpret_cast<intptr_t>(this), hostsurface, x + width - bw, y, bw,
                  height, true);
      host(KV_HOST_OWNSCROLL, region, 1);
    }
    has_bar_ = true;
  } else if (has_bar_) {
    has_bar_ = false;
    vbar.create(nullptr, 0, nullptr, 0, 0, 0, 0, true);
    host(KV_HOST_OWNSCROLL, region, 0);
  }
  set_top(top_);
}

void kvListBox::set_top(int t) {
  const int range = std::max(0, count() - visible_rows_);
  top_ = std::clamp(t, 0, range);
  if (has_bar_ && count() > 0)
    vbar.setKnob(visible_rows_ * 100 / count(), range > 0 ? top_ * 100 / range : 0);
}

void kvListBox::show_selected() {
  if (selected_ < 0) return;
  if (selected_ < top_)
    set_top(selected_);
  else if (visible_rows_ > 0 && selected_ >= top_ + visible_rows_)
    set_top(selected_ - visible_rows_ + 1);
}

// ---- Drawing -------------------------------------------------------------------------

void kvListBox::draw() {
  if (!created || !visible || !hostsurface || host(KV_HOST_HIDDEN)) return;
  kvpxmap* p = hostsurface;
  kvdraw_fillrect(p, x, y, width, height, bgcolor);
  if (border > 0) kvpaint_sunken(p, *this, x - 2, y - 2, width + 4, height + 4);
  const int room = width - bar_width();
  const int text_x = chooseBox ? x + 24 : x + 4;
  const int text_w = std::max(1, (chooseBox ? room - 28 : room - 8));
  const int font_h = kvfont_height(font);
  for (int r = 0; r < visible_rows_; ++r) {
    const int i = top_ + r;
    if (i >= count()) break;
    const int ry = y + kInset + r * row_height_;
    int ink = textcolor;
    if (i == selected_) {
      kvdraw_fillrect(p, x, ry, room, row_height_, markedLines ? kvlistbox_marked_selected : scheme[KV_COLOR_BLUE]);
      ink = markedLines ? 0xFFFFFF : scheme[KV_COLOR_TEXTSEL];
    } else if (markedLines && i % 2 == 0) {
      kvdraw_fillrect(p, x, ry, room, row_height_, kvlistbox_marked_colour);
    }
    if (chooseBox) {
      const int bx = x + 3, by = ry + (row_height_ - kBox) / 2;
      kvdraw_fillrect(p, bx + 1, by + 1, kBox - 2, kBox - 2, grey ? scheme[KV_COLOR_GREY] : 0xFFFFFF);
      kvpaint_sunken(p, *this, bx, by, kBox, kBox);
      if (checks_[size_t(i)]) kvpaint_checkmark(p, bx + 2, by + 2, grey ? scheme[KV_COLOR_TEXTGREY] : scheme[KV_COLOR_BLACK]);
    }
    kvpaint_label(p, *this, font, text_x, ry + (row_height_ - font_h) / 2, ink, grey, text_w, lines_[size_t(i)]);
  }
  if (has_bar_) vbar.draw();
  update();
}
