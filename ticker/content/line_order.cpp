#include "ticker/content/line_order.h"

#include <cstddef>
#include <vector>

#include "ticker/content/text_direction.h"

namespace {

bool IsJoiner(uint32_t c) { return c == 0x200C || c == 0x200D; }

bool IsArabic(uint32_t c) {
  return (c >= 0x0600 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool IsDigit(uint32_t c) { return (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9); }

// Arabic letters that join only to the letter before them (alef, dal,
// reh, waw and their kin): nothing joins across the point after them.
bool JoinsOnlyBefore(uint32_t c) {
  return (c >= 0x0622 && c <= 0x0625) || c == 0x0627 || c == 0x0629 || (c >= 0x062F && c <= 0x0632) ||
         c == 0x0648 || c == 0x0649 || (c >= 0x0671 && c <= 0x0673) || (c >= 0x0675 && c <= 0x0677) ||
         (c >= 0x0688 && c <= 0x0699) || (c >= 0x06C0 && c <= 0x06CB) || c == 0x06CD || c == 0x06CF ||
         c == 0x06D2 || c == 0x06D3 || c == 0x06D5;
}

// A letter that begins a cluster of its script (a consonant or an
// independent vowel): marks, vowel signs and viramas belong to the letter
// before them.
bool BeginsCluster(uint32_t c) {
  if (c >= 0x0900 && c <= 0x0DFF) {  // the Brahmic blocks share one layout
    const uint32_t k = c & 0x7F;
    return (k >= 0x05 && k <= 0x39) || (k >= 0x58 && k <= 0x61);
  }
  if (c >= 0x0E00 && c <= 0x0EFF) {  // Thai, Lao
    const uint32_t k = c & 0x7F;
    return (k >= 0x01 && k <= 0x30) || (k >= 0x40 && k <= 0x46);
  }
  if (c >= 0x0590 && c <= 0x05FF) return c >= 0x05D0 && c <= 0x05EA;
  if (IsArabic(c)) return !(c >= 0x064B && c <= 0x065F) && c != 0x0670 && !(c >= 0x06D6 && c <= 0x06ED);
  return false;
}

// Whether a long run may be cut between `before` and `after` without
// changing how either side looks.
bool SafeBreak(uint32_t before, uint32_t after) {
  if (IsJoiner(before) || IsJoiner(after) || !BeginsCluster(after)) return false;
  if (IsArabic(after)) return JoinsOnlyBefore(before);
  const bool brahmic = before >= 0x0900 && before <= 0x0DFF;
  return !(brahmic && (before & 0x7F) == 0x4D);  // a virama joins the next consonant
}

}  // namespace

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
  if (IsDigit(c)) return false;  // numbers keep their own order inside right-to-left text
  if (c == 0x061C) return false;  // the Arabic letter mark steers the bidi pass, it is no letter
  return (c >= 0x0591 && c <= 0x05F4) || IsArabic(c) || (c >= 0x0900 && c <= 0x0DFF) || (c >= 0x0E00 && c <= 0x0FFF) ||
         (c >= 0x1000 && c <= 0x109F) || (c >= 0x1780 && c <= 0x17FF);
}

int JoinShapedRuns(TickerTextRecord& text, int from, int to, const std::function<uint32_t(int)>& unicodeOf,
                   const std::function<int(const std::u32string&)>& runForCode) {
  if (from < 0 || to > text.Capacity() || from >= to) return to;
  int out = from;
  auto same = [&](int a, int b) {
    return text.colour[size_t(a)] == text.colour[size_t(b)] && text.link[size_t(a)] == text.link[size_t(b)] &&
           text.image[size_t(a)] == text.image[size_t(b)];
  };
  for (int p = from; p < to;) {
    const uint32_t first = unicodeOf(text.codes[size_t(p)]);
    int end = p + 1;
    std::u32string run(1, char32_t(first));
    if (NeedsShaping(first)) {
      // The run: letters of shaping scripts, and the joiners between them.
      int last = p + 1;
      while (last < to && same(last, p)) {
        const uint32_t c = unicodeOf(text.codes[size_t(last)]);
        if (!NeedsShaping(c) && !IsJoiner(c)) break;
        ++last;
      }
      while (last > p + 1 && IsJoiner(unicodeOf(text.codes[size_t(last - 1)]))) --last;
      // A run longer than a piece is cut at the last safe point, or where
      // the piece is full when there is none.
      end = last;
      if (last - p > int(kShapedPieceMax)) {
        end = p + int(kShapedPieceMax);
        for (int cut = end; cut > p + 1; --cut)
          if (SafeBreak(unicodeOf(text.codes[size_t(cut - 1)]), unicodeOf(text.codes[size_t(cut)]))) {
            end = cut;
            break;
          }
      }
      for (int q = p + 1; q < end; ++q) run += char32_t(unicodeOf(text.codes[size_t(q)]));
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

int DropFormatCharacters(TickerTextRecord& text, int from, int to, const std::function<uint32_t(int)>& unicodeOf) {
  if (from < 0 || to > text.Capacity() || from >= to) return to;
  int out = from;
  for (int p = from; p < to; ++p) {
    if (IsFormatCharacter(char32_t(unicodeOf(text.codes[size_t(p)])))) continue;
    text.codes[size_t(out)] = text.codes[size_t(p)];
    text.colour[size_t(out)] = text.colour[size_t(p)];
    text.link[size_t(out)] = text.link[size_t(p)];
    text.image[size_t(out)] = text.image[size_t(p)];
    ++out;
  }
  return out;
}

int ArrangeLineForDisplay(TickerTextRecord& text, int from, int to, const LineCodes& codes) {
  int end = JoinShapedRuns(text, from, to, codes.unicodeOf, codes.runForCode);
  // A run stands in the bidi pass for a letter of its direction that takes
  // no other form: Hebrew alef for right-to-left text (an Arabic letter
  // would be given a joining form), the run's first letter otherwise.
  OrderLineForDisplay(
      text, from, end,
      [&](int code) {
        const std::u32string& run = codes.runOf(code);
        if (run.empty()) return codes.unicodeOf(code);
        const uint32_t c = uint32_t(run[0]);
        return (c >= 0x0590 && c <= 0x05FF) || IsArabic(c) ? uint32_t(0x05D0) : c;
      },
      codes.mapCode);
  return DropFormatCharacters(text, from, end, codes.unicodeOf);
}
