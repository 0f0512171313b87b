// kvTabBar: creation, input and the two drawing styles.
#include "toolkit/widgets/controls/tabbar.h"

#include <algorithm>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/base/base.h"

namespace {

constexpr int kGap = 2;          // between neighbouring tabs
constexpr int kFirstTab = 2;     // left edge of the first tab
constexpr int kMaxTabs = 1000;   // more items in tabs= are dropped

int grey_level(double level) { return std::clamp(int(level), 0, 255); }
int grey_shade(double level) { return kvrgb(grey_level(level), grey_level(level), grey_level(level)); }

int format_label(std::string& label, int number) {
  label += " [" + std::to_string(number) + "]";
  return number + 1;
}

}  // namespace

kvTabBar::kvTabBar() { self = &kvTabBar::message; }

kvTabBar::~kvTabBar() { destroy(); }

bool kvTabBar::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvTabBar::vcreate(const char* format, va_list args) {
  if (created) detach();
  attach();
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);
  kvgeometry g = kvcontrol_geometry(*this, t, 0);
  const kvcontrol_common common = kvcontrol_attributes(*this, t, 0);
  kvcfg_tabs cfg;
  kvcfgstr_tabs(t, 0, cfg, kMaxTabs);
  style = cfg.style == 2 ? 2 : 1;
  autoNumber = cfg.autonumber;
  if (transcolor == -1) transcolor = int(host(KV_HOST_BGCOLOR));
  if (transcolor == -1) transcolor = scheme[KV_COLOR_GREY];
  const int ink = common.textcolour_given ? textcolor : scheme[KV_COLOR_TEXT];

  tabs.clear();
  int number = autoNumber;
  int natural = 20;
  for (const std::string& item : cfg.tabs) {
    kvTab tab;
    tab.label = item;
    if (autoNumber != 0) number = format_label(tab.label, number);
    tab.width = std::max(kvtabbar_min_tab, kvfont_textwidth(font, tab.label.c_str()) + 10);
    tab.textColour = ink;
    natural += tab.width;
    tabs.push_back(std::move(tab));
  }
  kvcontrol_resolve(*this, g, natural, kvcontrol_lineheight(*this) + 8);
  place_tabs();
  if (!tabs.empty()) tabs[0].selected = true;
  focused = hover = false;
  registerRegion(KV_REGION_MOUSE | KV_REGION_FOCUSABLE);
  created = true;
  draw();
  return true;
}

void kvTabBar::destroy() {
  detach();
  created = false;
}

void kvTabBar::place_tabs() {
  int left = kFirstTab;
  for (kvTab& tab : tabs) {
    tab.left = left;
    tab.right = left + tab.width;
    left = tab.right + kGap;
  }
}

int kvTabBar::selected() const {
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].selected) return int(i);
  return -1;
}

void kvTabBar::select(int i) {
  if (i >= count()) i = count() - 1;
  for (kvTab& tab : tabs) tab.selected = false;
  if (i >= 0) tabs[size_t(i)].selected = true;
  draw();
}

void kvTabBar::setTabColours(int i, int text_colour, int own_colour) {
  if (i < 0 || i >= count()) return;
  tabs[size_t(i)].textColour = text_colour;
  tabs[size_t(i)].ownColour = own_colour;
  draw();
}

bool kvTabBar::focus() {
  if (!created || nofocus || grey) return false;
  return focused || requestFocus();
}

bool kvTabBar::disable() {
  const bool was = grey;
  grey = true;
  draw();
  return was;
}

bool kvTabBar::enable() {
  const bool was = grey;
  grey = false;
  draw();
  return was;
}

bool kvTabBar::choose(int i) {
  if (i < 0 || i >= count() || tabs[size_t(i)].selected) return false;
  for (kvTab& tab : tabs) tab.selected = false;
  tabs[size_t(i)].selected = true;
  draw();
  fire(0);
  return true;
}

// ---- Input ------------------------------------------------------------------------------

intptr_t kvTabBar::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t, intptr_t,
                           intptr_t, intptr_t, intptr_t) {
  auto* b = reinterpret_cast<kvTabBar*>(object);
  return b ? b->answer(code, a1, a2) : 0;
}

intptr_t kvTabBar::answer(int code, intptr_t a1, intptr_t a2) {
  switch (code) {
    case KV_MSG_LBUTTONDOWN:
    case KV_MSG_LBUTTONDBL: {
      if (grey || !visible) return 0;
      if (!focused && !nofocus) requestFocus();
      const int px = int(a1) - x;
      for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].left < px && px < tabs[i].right) return choose(int(i));
      return 0;
    }
    case KV_MSG_KEYDOWN: {
      // Keyboard operation: the neighbouring tab, without wrapping.
      if (grey || !visible || tabs.empty()) return 0;
      const int now = selected();
      if (a1 == KV_KEY_LEFT) return choose(now < 0 ? 0 : std::max(0, now - 1));
      if (a1 == KV_KEY_RIGHT) return choose(now < 0 ? 0 : std::min(count() - 1, now + 1));
      return 0;
    }
    default: return kvcontrol_answer_host(*this, code, a1, a2);
  }
}

// ---- Drawing ----------------------------------------------------------------------------

void kvTabBar::draw_label(const kvTab& t, int colour) {
  const std::string& text = t.label;
  const int tw = std::min(kvfont_textwidth(font, text.c_str()), t.width - 4);
  const int lx = x + t.left + (t.width - tw) / 2, ly = y + 4;
  kvpaint_label(hostsurface, *this, font, lx, ly, colour, grey, t.width - 4, text);
  if (focused && t.selected && !grey)
    kvpaint_focus(hostsurface, lx - 2, ly - 1, tw + 4, kvcontrol_lineheight(*this) + 2, colour);
}

void kvTabBar::draw_style2() {
  kvpxmap* p = hostsurface;
  const int h = height, n = std::max(1, h / 2);
  kvdraw_fillrect(p, x, y, width, height, transcolor);
  // The strip: light at the top, a step down at the middle, light again.
  double level = 255;
  for (int row = 1; row < n; ++row, level -= 30.0 / n) kvdraw_line(p, x, y + row, x + width - 1, y + row, grey_shade(level));
  level -= 8;
  for (int row = n; row <= h - 2; ++row, level = std::min(255.0, level + 30.0 / n))
    kvdraw_line(p, x, y + row, x + width - 1, y + row, grey_shade(level));
  kvdraw_line(p, x, y, x + width - 1, y, 0xC0C0C0);
  kvdraw_line(p, x, y + h - 1, x + width - 1, y + h - 1, 0xC0C0C0);
  for (const kvTab& t : tabs) {
    const int tx = x + t.left, tw = t.width;
    if (t.selected) {
      double v = 216;
      for (int row = 1; row < n; ++row, v -= 100.0 / n) kvdraw_line(p, tx, y + row, tx + tw - 1, y + row, grey_shade(v));
      v -= 8;
      for (int row = n; row <= h - 2; ++row, v = std::min(255.0, v + 100.0 / n))
        kvdraw_line(p, tx, y + row, tx + tw - 1, y + row, grey_shade(v));
    } else if (t.ownColour >= 0) {
      const int r = (t.ownColour >> 16) & 255, gr = (t.ownColour >> 8) & 255, b = t.ownColour & 255;
      double d = 0;
      for (int row = 1; row < n; ++row, d -= 10.0 / n)
        kvdraw_line(p, tx, y + row, tx + tw - 1, y + row, kvcolor_adjust(kvrgb(r, gr, b), int(d)));
      d -= 8;
      for (int row = n; row <= h - 2; ++row, d = std::min(0.0, d + 10.0 / n))
        kvdraw_line(p, tx, y + row, tx + tw - 1, y + row, kvcolor_adjust(kvrgb(r, gr, b), int(d)));
    }
    // The separator after the tab.
    const int sx = x + t.right;
    kvdraw_line(p, sx, y + 2, sx, y + h - 2, 0xC0C0C0);
    kvdraw_line(p, sx + 1, y + 2, sx + 1, y + h - 2, 0xFFFFFF);
    kvpxmap_setpixel(p, sx, y + 1, 0xFFFFFF);
    kvpxmap_setpixel(p, sx + 1, y + 1, 0xFFFFFF);
    draw_label(t, t.selected ? 0xFFFFFF : t.textColour);
  }
}

void kvTabBar::draw_style1() {
  kvpxmap* p = hostsurface;
  const int h = height, n = std::max(1, h / 2);
  kvdraw_fillrect(p, x, y, width, height, transcolor);
  for (const kvTab& t : tabs) {
    const int tx = x + t.left, tw = t.width;
    for (int row = 1; row < h - 1; ++row) {
      int colour;
      if (t.selected)
        colour = kvrgb(std::clamp(int(227 - 80.0 * row / n), 0, 255), std::clamp(int(236 - 50.0 * row / n), 0, 255), 249);
      else
        colour = grey_shade(255 - 30.0 * row / n);
      kvdraw_line(p, tx + 1, y + row, tx + tw - 2, y + row, colour);
    }
    const int outline = t.selected ? 0x0023B1 : 0x000000;
    kvdraw_line(p, tx + 1, y, tx + tw - 2, y, outline);
    kvdraw_line(p, tx + 1, y + h - 1, tx + tw - 2, y + h - 1, outline);
    kvdraw_line(p, tx, y + 1, tx, y + h - 2, outline);
    kvdraw_line(p, tx + tw - 1, y + 1, tx + tw - 1, y + h - 2, outline);
    draw_label(t, 0x000000);
  }
}

void kvTabBar::draw() {
  if (!created || !visible || !hostsurface) return;
  if (style == 2)
    draw_style2();
  else
    draw_style1();
  if (!host(KV_HOST_HIDDEN)) update();
}
