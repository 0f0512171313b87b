// Code page 1252 to and from Unicode, and UTF-8 encoding.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "toolkit/core/text/codepage.h"

namespace {

using namespace kivo::core;

TEST(CodePage, EveryCodeGoesToUnicodeAndBack) {
  EXPECT_EQ(cp1252_to_unicode(0x41), U'A');
  EXPECT_EQ(cp1252_to_unicode(0x80), U'\u20AC');  // euro sign
  EXPECT_EQ(cp1252_to_unicode(0x9F), U'\u0178');
  EXPECT_EQ(cp1252_to_unicode(0xE9), U'\u00E9');
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<unsigned char>(code);
    EXPECT_EQ(unicode_to_cp1252(cp1252_to_unicode(c)), code) << code;
  }
  for (unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_FALSE(cp1252_defined(undefined));
    EXPECT_EQ(cp1252_to_unicode(undefined), char32_t(undefined));
  }
  EXPECT_TRUE(cp1252_defined(0x80));
  EXPECT_EQ(unicode_to_cp1252(U'\u0080'), -1);  // a C1 control the code page puts elsewhere
  EXPECT_EQ(unicode_to_cp1252(U'\u4E2D'), -1);
}

TEST(CodePage, Utf8LengthsAtTheirBoundaries) {
  struct Case {
    char32_t c;
    std::string bytes;
  } cases[] = {
      {U'\x7F', "\x7F"},
      {U'\u0080', "\xC2\x80"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\uFFFF', "\xEF\xBF\xBF"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    append_utf8(out, c.c);
    EXPECT_EQ(out, "x" + c.bytes) << uint32_t(c.c);
  }
}

TEST(CodePage, Utf8IntoTheCodePageKeepsWhatIsNotUtf8) {
  struct Case {
    std::string in, out;
    bool utf8_high;
  } cases[] = {
      {"plain", "plain", false},
      {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "Gr\xFC\xDF" "e \x80", true},
      {"\xE2\x9C\x93 and \xF0\x9F\x98\x80", "? and ?", true},    // no code for them
      {"Gr\xFC\xDF" "e", "Gr\xFC\xDF" "e", false},                   // 8-bit text stays
      {"\xC0\x80 overlong", "\xC0\x80 overlong", false},
      {"\xED\xA0\x80 surrogate", "\xED\xA0\x80 surrogate", false},
      {"cut \xE2\x82", "cut \xE2\x82", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kivo::core::utf8_to_cp1252(c.in), c.out) << c.in;
    EXPECT_EQ(kivo::core::is_utf8_with_high_characters(c.in), c.utf8_high) << c.in;
  }
}

TEST(CodePage, CodePageTextAsUtf8AndBack) {
  // Umlauts, the euro sign of 0x80 and an undefined code (its C1 control).
  const std::string text("Gr\xFC\xDF" "e \x80 \x81!", 10);
  const std::string utf8 = cp1252_to_utf8(text);
  EXPECT_EQ(utf8, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xC2\x81!");
  EXPECT_EQ(kivo::core::utf8_to_cp1252(utf8), text);
  EXPECT_EQ(cp1252_to_utf8("plain"), "plain");
}

TEST(CodePage, Utf16InBothByteOrdersWithSurrogatePairs) {
  // "A", "ü", U+1F600 (a surrogate pair), then a lone high surrogate.
  const std::string le("A\0\xFC\0\x3D\xD8\x00\xDE\x3D\xD8", 10);
  EXPECT_EQ(utf16_to_utf8(le, false), "A\xC3\xBC\xF0\x9F\x98\x80\xEF\xBF\xBD");
  const std::string be("\0A\0\xFC\xD8\x3D\xDE\x00!", 9);  // the odd last byte is dropped
  EXPECT_EQ(utf16_to_utf8(be, true), "A\xC3\xBC\xF0\x9F\x98\x80");
}

class CharacterSets : public kivo::test::HeadlessTest {};

TEST_F(CharacterSets, NamedSetsBecomeUtf8) {
  const struct {
    const char* charset;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"UTF-8", "gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F"},
      // Browsers read ISO-8859-1 as code page 1252: 0x80 is the euro sign.
      {"ISO-8859-1", "\x80 \xE4", "\xE2\x82\xAC \xC3\xA4"},
      {"windows-1252", "\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"},
      {"iso-8859-15", "\xA4 \xBD", "\xE2\x82\xAC \xC5\x93"},  // euro and oe in Latin-9
      {"KOI8-R", "\xF0\xD2\xC9", "\xD0\x9F\xD1\x80\xD0\xB8"},
      {"UTF-16", std::string("\xFE\xFF\0A", 4), "A"},
      {"Shift_JIS", "a\x82\xA0" "b\x82", "a\xE3\x81\x82" "b\xEF\xBF\xBD"},  // a cut last character
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_TRUE(charset_to_utf8(c.charset, c.bytes, out)) << c.charset;
    EXPECT_EQ(out, c.utf8) << c.charset;
  }
  std::string out = "old";
  EXPECT_FALSE(charset_to_utf8("x-no-such-set", "abc", out));
  EXPECT_EQ(out, "");
}

}  // namespace
