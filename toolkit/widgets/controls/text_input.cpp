#include "toolkit/widgets/controls/text_input.h"

#include <algorithm>

#include "toolkit/core/font/font.h"
#include "toolkit/core/text/text.h"

bool kvtext_typable(int code) {
  if (code >= 32 && code <= 126) return true;
  return code >= 128 && code <= 255 && kivo::core::cp1252_defined(static_cast<unsigned char>(code));
}

std::string kvtext_oneline(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one break
    if (c == '\r' || c == '\n' || c == '\t')
      out += ' ';
    else if (kvtext_typable(c))
      out += char(c);
  }
  return out;
}

std::string kvtext_lines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      out += '\n';
    } else if (c == '\n' || c == '\t' || kvtext_typable(c)) {
      out += char(c);
    }
  }
  return out;
}

std::string kvtext_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

int kvtext_width(int font, std::string_view text, int from, int to) {
  int w = 0;
  to = std::min(to, int(text.size()));
  for (int i = std::max(0, from); i < to; ++i) w += kvfont_charwidth(font, static_cast<unsigned char>(text[size_t(i)]));
  return w;
}

int kvtext_hit(int font, std::string_view text, int from, int px) {
  // Widths are added while the pointer lies more than half an "m" beyond
  // the boundary reached: the nearest boundary for characters as wide as "m".
  const int tolerance = kvfont_charwidth(font, 'm') / 2;
  int i = std::clamp(from, 0, int(text.size()));
  int pos = 0;
  while (i < int(text.size()) && px > pos + tolerance) {
    pos += kvfont_charwidth(font, static_cast<unsigned char>(text[size_t(i)]));
    ++i;
  }
  return i;
}
