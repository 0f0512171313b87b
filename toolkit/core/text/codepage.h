// Code page 1252, the toolkit's 8-bit text encoding, and its way to and
// from Unicode and UTF-8; text in other character sets as UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kivo::core {

// The Unicode character of a code: the codes 128 to 159 through the code
// page's table, every other code itself. The five codes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the C1 controls of the same
// number.
char32_t cp1252_to_unicode(unsigned char code);
// False for those five codes.
bool cp1252_defined(unsigned char code);
// The code of a Unicode character, or -1 when the code page has none. The
// C1 controls of the five undefined codes give those codes.
int unicode_to_cp1252(char32_t character);

// Appends the UTF-8 bytes of a character up to U+10FFFF.
void append_utf8(std::string& out, char32_t character);

// Decodes the UTF-8 character at text[i] and moves i past it; false (i
// unchanged) when the bytes there are not well-formed UTF-8.
bool next_utf8(std::string_view text, size_t& i, char32_t& c);
// True when the text is well-formed UTF-8 with a character from U+0080 up.
bool is_utf8_with_high_characters(std::string_view text);
// UTF-8 into the code page: characters it lacks become `missing`; bytes
// that are not UTF-8 are kept as they are.
std::string utf8_to_cp1252(std::string_view text, char missing = '?');
// Code page text as UTF-8 (the five undefined codes become their C1 controls).
std::string cp1252_to_utf8(std::string_view text);

// UTF-16 code units (two bytes each, in the given byte order) as UTF-8.
// Surrogate pairs are combined; a lone surrogate becomes U+FFFD, an odd
// last byte is dropped.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian);

// Converts text in the named character set (case ignored) to UTF-8: UTF-8
// is copied; "ISO-8859-1", "Latin1", "US-ASCII" and "windows-1252" are read
// as code page 1252, as browsers read them; "UTF-16LE"/"UTF-16BE"/"UTF-16"
// (little-endian unless a byte order mark says otherwise) here too; every
// other set through the port's TextCodecs. False (utf8 empty) when the set
// is unknown. Any thread.
bool charset_to_utf8(std::string_view charset, std::string_view bytes, std::string& utf8);

}  // namespace kivo::core
