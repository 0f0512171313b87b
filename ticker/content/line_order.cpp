#include "ticker/content/line_order.h"

#include <cstddef>
#include <vector>

#include "ticker/content/text_direction.h"

void OrderLineForDisplay(TickerTextRecord& text, int from, int to, const std::function<uint32_t(int)>& unicodeOf,
                         const CodeMapper& mapCode) {
  if (from < 0 || to > text.Capacity() || to - from < 2) return;
  std::u32string line;
  line.reserve(size_t(to - from));
  for (int p = from; p < to; ++p) {
    const uint32_t u = unicodeOf(text.codes[size_t(p)]);
    line += u != 0 ? char32_t(u) : U'\uFFFC';
  }
  if (!NeedsDisplayOrder(line)) return;
  const DisplayOrder d = DisplayOrderOf(line);
  if (d.order.size() != line.size() || d.shown.size() != line.size()) return;
  const auto first = size_t(from), count = line.size();
  const std::vector<uint16_t> codes(text.codes.begin() + std::ptrdiff_t(first), text.codes.begin() + std::ptrdiff_t(first + count));
  const std::vector<uint8_t> colour(text.colour.begin() + std::ptrdiff_t(first), text.colour.begin() + std::ptrdiff_t(first + count));
  const std::vector<uint16_t> link(text.link.begin() + std::ptrdiff_t(first), text.link.begin() + std::ptrdiff_t(first + count));
  const std::vector<uint16_t> image(text.image.begin() + std::ptrdiff_t(first), text.image.begin() + std::ptrdiff_t(first + count));
  for (size_t k = 0; k < count; ++k) {
    const auto src = size_t(d.order[k]);
    if (src >= count) return;  // never from outside the line
    uint16_t code = codes[src];
    if (d.shown[k] != line[src] && line[src] != U'\uFFFC') {
      const int mapped = d.shown[k] < 0x80 ? int(d.shown[k]) : mapCode(d.shown[k]);
      code = mapped > 255 ? uint16_t(mapped) : uint16_t(int16_t(static_cast<signed char>(char(mapped))));
      if (code == kCodeEnd) code = codes[src];
    }
    text.codes[first + k] = code;
    text.colour[first + k] = colour[src];
    text.link[first + k] = link[src];
    text.image[first + k] = image[src];
  }
}
