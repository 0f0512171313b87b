#include "toolkit/port/system_fonts.h"

#include <algorithm>
#include <climits>

namespace kivo::port {

bool SystemFonts::run(int handle, const std::u32string& text, SystemGlyph& out) {
  out = SystemGlyph{};
  if (text.empty()) return false;
  std::vector<SystemGlyph> glyphs(text.size());
  std::vector<int> pens(text.size());
  int pen = 0, left = INT_MAX, right = INT_MIN, top = INT_MIN, bottom = INT_MAX;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!glyph(handle, text[i], glyphs[i])) {
      if (i == 0) return false;
      continue;
    }
    const SystemGlyph& g = glyphs[i];
    pens[i] = pen;
    if (g.width > 0 && g.height > 0) {
      left = std::min(left, pen + g.left);
      right = std::max(right, pen + g.left + g.width);
      top = std::max(top, g.top);
      bottom = std::min(bottom, g.top - g.height);
    }
    pen += g.advance;
    if (pen > 8 * kSystemFontMaxPixels) return false;
  }
  out.advance = pen;
  if (right <= left) return true;
  out.left = left;
  out.top = top;
  out.width = right - left;
  out.height = top - bottom;
  out.mask.assign(size_t(out.width) * size_t(out.height), 0);
  for (size_t i = 0; i < text.size(); ++i) {
    const SystemGlyph& g = glyphs[i];
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.mask[size_t(y) * size_t(g.width) + size_t(x)])
          out.mask[size_t(top - g.top + y) * size_t(out.width) + size_t(pens[i] + g.left + x - left)] = 1;
  }
  return true;
}

bool SystemFonts::bidi_levels(const std::u32string&, std::vector<uint8_t>& levels) {
  levels.clear();
  return false;
}

}  // namespace kivo::port
