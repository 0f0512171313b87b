#include "ticker/content/character_codes.h"

#include "toolkit/core/text/text.h"

namespace {

// Characters that take no room on the line: C1 controls (also the bytes
// code page 1252 leaves undefined), the soft hyphen, zero-width and
// direction marks, the byte-order mark.
bool Invisible(char32_t c) {
  return (c >= 0x80 && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF;
}

void AppendCodes(std::string& out, std::string_view text, const CodeMapper& mapCode, bool markup) {
  out.reserve(out.size() + text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '<' && !markup) {
      out += char(mapCode(kTextLessThan));
      ++i;
      continue;
    }
    if (byte < 0x80) {
      out += char(byte);
      ++i;
      continue;
    }
    char32_t c;
    if (!kivo::core::next_utf8(text, i, c)) {
      c = kivo::core::cp1252_to_unicode(byte);
      ++i;
    }
    if (c == 0xA0) {
      out += ' ';
    } else if (!Invisible(c)) {
      const int code = c < 0x80 ? int(c) : mapCode(c);
      out += char(code);
    }
  }
}

}  // namespace

void AppendCharacterCodes(std::string& out, std::string_view text, const CodeMapper& mapCode) {
  AppendCodes(out, text, mapCode, true);
}

void AppendTextCodes(std::string& out, std::string_view text, const CodeMapper& mapCode) {
  AppendCodes(out, text, mapCode, false);
}

std::string ToCharacterCodes(std::string_view text, const CodeMapper& mapCode) {
  std::string out;
  AppendCharacterCodes(out, text, mapCode);
  return out;
}
