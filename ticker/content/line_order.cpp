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

bool NeedsShaping(uint32_t c) {
  return (c >= 0x0900 && c <= 0x0DFF) || (c >= 0x0E00 && c <= 0x0FFF) || (c >= 0x1000 && c <= 0x109F) ||
         (c >= 0x1780 && c <= 0x17FF);
}

int JoinShapedRuns(TickerTextRecord& text, int from, int to, const std::function<uint32_t(int)>& unicodeOf,
                   const std::function<int(const std::u32string&)>& runForCode) {
  if (from < 0 || to > text.Capacity() || from >= to) return to;
  constexpr size_t kLongestRun = 48;
  int out = from;
  for (int p = from; p < to;) {
    const uint32_t first = unicodeOf(text.codes[size_t(p)]);
    int end = p + 1;
    std::u32string run(1, char32_t(first));
    if (NeedsShaping(first)) {
      while (end < to && run.size() < kLongestRun && NeedsShaping(unicodeOf(text.codes[size_t(end)])) &&
             text.colour[size_t(end)] == text.colour[size_t(p)] && text.link[size_t(end)] == text.link[size_t(p)] &&
             text.image[size_t(end)] == text.image[size_t(p)])
        run += char32_t(unicodeOf(text.codes[size_t(end++)]));
    }
    const int code = run.size() > 1 ? runForCode(run) : 0;
    if (code > 255) {
      text.codes[size_t(out)] = uint16_t(code);
      text.colour[size_t(out)] = text.colour[size_t(p)];
      text.link[size_t(out)] = text.link[size_t(p)];
      text.image[size_t(out)] = text.image[size_t(p)];
      ++out;
      p = end;
      continue;
    }
    for (; p < end; ++p, ++out) {
      text.codes[size_t(out)] = text.codes[size_t(p)];
      text.colour[size_t(out)] = text.colour[size_t(p)];
      text.link[size_t(out)] = text.link[size_t(p)];
      text.image[size_t(out)] = text.image[size_t(p)];
    }
  }
  return out;
}
