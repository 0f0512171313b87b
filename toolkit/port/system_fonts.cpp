#include "toolkit/port/system_fonts.h"

#include <algorithm>
#include <climits>

namespace kivo::port {

void compose_run(const std::vector<PlacedGlyph>& placed, int advance, SystemGlyph& out) {
  out = SystemGlyph{};
  out.advance = advance;
  int left = INT_MAX, right = INT_MIN, top = INT_MIN, bottom = INT_MAX;
  for (const PlacedGlyph& p : placed) {
    const SystemGlyph& g = p.glyph;
    if (g.width <= 0 || g.height <= 0) continue;
    left = std::min(left, p.x + g.left);
    right = std::max(right, p.x + g.left + g.width);
    top = std::max(top, p.y + g.top);
    bottom = std::min(bottom, p.y + g.top - g.height);
  }
  if (right <= left) return;
  out.left = left;
  out.top = top;
  out.width = right - left;
  out.height = top - bottom;
  out.mask.assign(size_t(out.width) * size_t(out.height), 0);
  for (const PlacedGlyph& p : placed) {
    const SystemGlyph& g = p.glyph;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.mask[size_t(y) * size_t(g.width) + size_t(x)])
          out.mask[size_t(top - (p.y + g.top) + y) * size_t(out.width) + size_t(p.x + g.left + x - left)] = 1;
  }
}

bool SystemFonts::run(int handle, const std::u32string& text, SystemGlyph& out) {
  out = SystemGlyph{};
  if (text.empty()) return false;
  std::vector<PlacedGlyph> placed;
  int pen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    PlacedGlyph p;
    if (!glyph(handle, text[i], p.glyph)) {
      if (i == 0) return false;
      continue;
    }
    p.x = pen;
    pen += p.glyph.advance;
    if (pen > 8 * kSystemFontMaxPixels) return false;
    placed.push_back(std::move(p));
  }
  compose_run(placed, pen, out);
  return true;
}

bool SystemFonts::bidi_levels(const std::u32string&, std::vector<uint8_t>& levels) {
  levels.clear();
  return false;
}

}  // namespace kivo::port
