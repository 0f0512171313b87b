#include "ticker/core/character_codes.h"

#include "ticker/core/ticker_text.h"
#include "toolkit/core/text/text.h"

namespace {

// Characters that take no room on the line: C1 controls (also the bytes
// code page 1252 leaves undefined), the soft hyphen, the zero-width space,
// the word joiner, the byte-order mark. Zero-width joiners and
// non-joiners, the direction marks, embeddings, overrides and isolates
// stay: shaping and the line's order need them, and the text assembly drops
// them once they have done so (IsFormatCharacter).
bool Invisible(char32_t c) {
  return (c >= 0x80 && c < 0xA0) || c == 0xAD || c == 0x200B || c == 0x2060 || c == 0xFEFF;
}

// The code the mapper gives for a character of 128 or more. A code below 128
// would be read as that ASCII character ("<" starting a tag, a line end), so
// a mapper that gives one gets '?' instead.
int MappedCode(const CodeMapper& mapCode, char32_t c) {
  const int code = mapCode(c);
  return code >= 0x80 ? code : '?';
}

void AppendCodes(std::string& out, std::string_view text, const CodeMapper& mapCode, bool markup) {
  out.reserve(out.size() + text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '<' && !markup) {
      AppendCode(out, MappedCode(mapCode, kTextLessThan));
      ++i;
      continue;
    }
    if (byte < 0x80) {
      if (byte != uint8_t(kWideCodeEscape)) out += char(byte);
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
      AppendCode(out, c < 0x80 ? int(c) : MappedCode(mapCode, c));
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

void AppendCode(std::string& out, int code) {
  if (code >= 0 && code <= 255 && code != uint8_t(kWideCodeEscape)) {
    out += char(code);
  } else if (IsWideCode(code)) {
    const int n = code - kCodeWideFirst;
    out += kWideCodeEscape;
    out += char(0x80 | ((n >> 7) & 0x7F));
    out += char(0x80 | (n & 0x7F));
  } else {
    out += '?';
  }
}

int NextCode(std::string_view text, size_t& i) {
  const auto byte = static_cast<unsigned char>(text[i++]);
  if (byte != uint8_t(kWideCodeEscape)) return byte;
  if (text.size() - i < 2) {
    i = text.size();
    return 0;
  }
  const auto hi = static_cast<unsigned char>(text[i]), lo = static_cast<unsigned char>(text[i + 1]);
  if (hi < 0x80 || lo < 0x80) return 0;  // not an escape this program wrote: the byte alone goes
  i += 2;
  const int code = kCodeWideFirst + ((hi & 0x7F) << 7 | (lo & 0x7F));
  return IsWideCode(code) ? code : '?';
}

std::string ToCharacterCodes(std::string_view text, const CodeMapper& mapCode) {
  std::string out;
  AppendCharacterCodes(out, text, mapCode);
  return out;
}

bool IsFormatCharacter(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}
