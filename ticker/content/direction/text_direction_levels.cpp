// Display order from the bidi levels the platform resolves (DirectWrite's
// analysis on Windows, through the port's system fonts): the levels are
// turned into the visual order and brackets at odd levels are mirrored.
// Without the platform's analysis a line keeps its order.
#include <cstdint>
#include <vector>

#include "ticker/content/text_direction.h"
#include "toolkit/core/text/text.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/system_fonts.h"

namespace {

bool Levels(const std::u32string& line, std::vector<uint8_t>& levels) {
  return kivo::port::backend().system_fonts().bidi_levels(line, levels) && levels.size() == line.size();
}

// Characters the line end returns to the paragraph's level: blanks, tabs,
// the explicit marks and isolates.
bool ResetAtLineEnd(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

}  // namespace

bool TextDirectionAvailable() {
  std::vector<uint8_t> levels;
  return Levels(U"\u05D0", levels) && levels[0] == 1;
}

bool NeedsDisplayOrder(const std::u32string& line) {
  for (char32_t c : line)
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) ||
        (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x202B ||
        c == 0x202E || c == 0x2067 || c == 0x2068)
      return true;
  return false;
}

DisplayOrder DisplayOrderOf(const std::u32string& line) {
  DisplayOrder out;
  std::vector<uint8_t> levels;
  if (line.empty() || line.size() > 1000000 || !Levels(line, levels)) return out;
  for (size_t i = line.size(); i > 0 && ResetAtLineEnd(line[i - 1]); --i) levels[i - 1] = 0;
  out.order = kivo::VisualOrder(levels);
  out.shown.reserve(line.size());
  for (int i : out.order) out.shown += levels[size_t(i)] & 1 ? kivo::MirroredCharacter(line[size_t(i)]) : line[size_t(i)];
  return out;
}
