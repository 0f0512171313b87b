// The cursor, border, colour, rule and character tags of GUIScript.
#include <cstdint>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/guiscript/guiscript_internal.h"
#include "toolkit/widgets/guiscript/guiscript_tokens.h"
#include "toolkit/widgets/views/views.h"

namespace kivo::guiscript {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The standard 16-colour palette of "achar".
constexpr int kPalette[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                              0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// "W,H,RRGGBB" of fillrect: the n-th comma-separated field.
std::string field(const std::string& v, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    start = v.find(',', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  const std::size_t end = v.find(',', start);
  return v.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

void hex_colour(const std::string& text, int& colour) {
  uint32_t v = 0;
  std::size_t i = 0;
  for (; i < text.size() && i < 6 && hex_digit(text[i]) >= 0; ++i) v = v * 16 + uint32_t(hex_digit(text[i]));
  if (i > 0) colour = int(v);
}

void Page::set_x(const std::string& v) {
  int n = 0;
  s.x = number_or_percent(v, n) ? int(int64_t(page_width()) * n / 100) : n;
}

void Page::set_y(const std::string& v) {
  int n = 0;
  s.y = number_or_percent(v, n) ? int(int64_t(page_height()) * n / 100) : n;
}

void Page::left_border(const std::string& v) {
  int n = 0;
  // A per cent here refers to the page's height.
  s.leftBorder = s.x = number_or_percent(v, n) ? int(int64_t(page_height()) * n / 100) : n;
}

void Page::hline() {
  mark_first();
  s.x = s.leftBorder;
  const int right = page_width() - s.rightBorder;
  kvgline(s.leftBorder, s.y + 5, right, s.y + 5, 0xD0D0D0);
  kvgline(s.leftBorder, s.y + 6, right, s.y + 6, 0xF0F0F0);
  s.y += 12;
}

void Page::background(const std::string& v) {
  mark_first();
  int colour = s.backgroundColour < 0 ? 0xFFFFFF : s.backgroundColour;
  kvcfgstr_color(v, colour);
  s.backgroundColour = colour;
  if (colour < 0) return;  // "none"
  kvgbox(0, s.firstY, page_width(), page_height() - s.firstY, colour);
}

void Page::fillrect(const std::string& v) {
  mark_first();
  int w = number(field(v, 0)), h = number(field(v, 1));
  int colour = 0;
  hex_colour(field(v, 2), colour);
  if (w == 0) w = page_width() - s.rightBorder - s.x;
  if (h == 0) h = page_height() - s.bottomBorder - s.y;
  if (w > 0 && h > 0) kvgbox(s.x, s.y, w, h, colour);
}

void Page::draw_char(const std::string& v) {
  if (v.empty()) return;
  mark_first();
  select(s.currentFont);
  const int code = static_cast<unsigned char>(v[0]);
  kvgchar(s.x, s.y, s.textColour, code);
  s.x += kvfont_charwidth(s.currentFont, code);
}

void Page::draw_achar(const std::string& v) {
  const bool bold = v.size() >= 3 && v[0] == 'B';
  const std::size_t at = bold ? 1 : 0;
  if (v.size() < at + 2) return;
  const int index = hex_digit(v[at]);
  if (index < 0) return;
  mark_first();
  s.textColour = kPalette[index];
  const int code = static_cast<unsigned char>(v[at + 1]);
  const int font = bold ? s.boldFont : s.currentFont;
  select(font);
  kvgchar(s.x, s.y, s.textColour, code);
  // The advance is the drawn glyph's, so bold characters do not overlap.
  s.x += kvfont_charwidth(font, code);
  select(s.currentFont);
}

void Page::save_point(kvGUIKind kind, const std::string& name, int value) {
  const int i = claim(kind, name);
  if (i >= 0) table[std::size_t(i)].saved = value;
}

void Page::restore_point(const std::string& name, bool horizontal) {
  const int v = owner.getValue(name.c_str());
  if (v == 0) return;
  (horizontal ? s.x : s.y) = v;
}

void Page::standard_view(const std::string& name) {
  for (const kvGUIEntry& e : table)
    if (e.inUse && e.kind == kvGUIKind::View && e.name == name.substr(0, kvguiscript_name_max)) {
      static_cast<kvView*>(e.control.get())->makeStandard();
      return;
    }
}

}  // namespace kivo::guiscript
