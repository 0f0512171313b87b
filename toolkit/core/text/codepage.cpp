#include "toolkit/core/text/codepage.h"

#include <cctype>
#include <cstdint>

#include "toolkit/port/backend.h"
#include "toolkit/port/text_codecs.h"

namespace kivo::core {
namespace {

// Unicode characters of the codes 128 to 159.
constexpr uint16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

}  // namespace

char32_t cp1252_to_unicode(unsigned char code) {
  return code >= 128 && code < 160 ? char32_t(kHigh[code - 128]) : char32_t(code);
}

bool cp1252_defined(unsigned char code) {
  return code < 128 || code >= 160 || kHigh[code - 128] != code;
}

int unicode_to_cp1252(char32_t character) {
  if (character < 128 || (character >= 160 && character < 256)) return int(character);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == character) return 128 + i;
  return -1;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

bool next_utf8(std::string_view text, size_t& i, char32_t& c) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  int extra;
  char32_t v;
  if (b < 0x80) {
    c = b;
    ++i;
    return true;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    v = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    v = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    v = b & 0x07;
  } else {
    return false;
  }
  if (i + size_t(extra) >= text.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = byte(i + size_t(k));
    if ((next & 0xC0) != 0x80) return false;
    v = (v << 6) | (next & 0x3F);
  }
  static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (v < kMin[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  c = v;
  i += size_t(extra) + 1;
  return true;
}

bool is_utf8_with_high_characters(std::string_view text) {
  bool high = false;
  for (size_t i = 0; i < text.size();) {
    char32_t c;
    if (!next_utf8(text, i, c)) return false;
    high = high || c >= 0x80;
  }
  return high;
}

std::string cp1252_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) append_utf8(out, cp1252_to_unicode(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8_to_cp1252(std::string_view text, char missing) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c;
    if (!next_utf8(text, i, c)) {
      out += text[i++];
      continue;
    }
    const int code = unicode_to_cp1252(c);
    out += code < 0 ? missing : char(code);
  }
  return out;
}

std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
  };
  const size_t n = bytes.size() / 2 * 2;
  for (size_t i = 0; i < n; i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 2 < n) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    append_utf8(out, c);
  }
  return out;
}

bool charset_to_utf8(std::string_view charset, std::string_view bytes, std::string& utf8) {
  std::string name(charset);
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  utf8.clear();
  if (name == "utf-8" || name == "utf8") {
    utf8.assign(bytes);
    return true;
  }
  for (const char* alias : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1", "us-ascii", "ascii",
                            "windows-1252", "cp1252", "x-cp1252"}) {
    if (name != alias) continue;
    utf8.reserve(bytes.size());
    for (char b : bytes) append_utf8(utf8, cp1252_to_unicode(static_cast<unsigned char>(b)));
    return true;
  }
  if (name == "utf-16le" || name == "utf-16be" || name == "utf-16") {
    bool big = name == "utf-16be";
    if (bytes.size() >= 2 && name == "utf-16") {
      const auto a = static_cast<unsigned char>(bytes[0]), b = static_cast<unsigned char>(bytes[1]);
      if ((a == 0xFE && b == 0xFF) || (a == 0xFF && b == 0xFE)) {
        big = a == 0xFE;
        bytes.remove_prefix(2);
      }
    }
    utf8 = utf16_to_utf8(bytes, big);
    return true;
  }
  return kivo::port::backend().text_codecs().to_utf8(name, bytes, utf8);
}

}  // namespace kivo::core
