// The display order of a line, as the build resolves it (FriBidi on Linux,
// DirectWrite's levels on Windows): right-to-left words, numbers inside
// them, and the explicit embeddings, overrides, isolates and marks that
// steer the order.
#include <gtest/gtest.h>

#include <string>

#include "ticker/content/text_direction.h"

namespace {

bool IsMark(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The characters of the line as drawn, left to right, marks left out.
std::u32string Shown(const std::u32string& line) {
  std::u32string shown;
  if (!NeedsDisplayOrder(line)) {
    shown = line;
  } else {
    const DisplayOrder d = DisplayOrderOf(line);
    EXPECT_EQ(d.order.size(), line.size());
    shown = d.shown;
  }
  std::u32string out;
  for (char32_t c : shown)
    if (!IsMark(c)) out += c;
  return out;
}

std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

TEST(TextDirection, MarksEmbeddingsOverridesAndIsolatesSteerTheOrder) {
  if (!TextDirectionAvailable()) GTEST_SKIP() << "this build keeps lines as read";
  // Hebrew alef, bet, gimel, dalet.
  struct Case {
    const char* what;
    std::u32string line, shown;
  } cases[] = {
      {"Hebrew with a number", U"\u05D0\u05D1 12 \u05D2\u05D3", U"\u05D3\u05D2 12 \u05D1\u05D0"},
      {"Hebrew inside Latin", U"ab \u05D0\u05D1\u05D2 cd", U"ab \u05D2\u05D1\u05D0 cd"},
      {"a mirrored bracket", U"\u05D0(\u05D1)", U"(\u05D1)\u05D0"},
      {"right-to-left override of Latin", U"x \u202Eabc\u202C y", U"x cba y"},
      {"left-to-right override of Hebrew", U"\u202D\u05D0\u05D1\u05D2\u202C", U"\u05D0\u05D1\u05D2"},
      {"right-to-left embedding of numbers", U"\u202B1 2\u202C", U"2 1"},
      {"right-to-left isolate of numbers", U"ab \u20671 2\u2069", U"ab 2 1"},
      {"an embedding keeps Latin words in order", U"\u202Babc def\u202C", U"abc def"},
      {"an embedding inside an override", U"\u202E\u202Aab\u202Cc\u202C", U"cab"},
      {"an isolate inside an override", U"\u202E\u2066ab\u2069c\u202C", U"cab"},
      {"left-to-right isolate inside Hebrew", U"\u05D0 \u2066ab cd\u2069 \u05D1", U"\u05D1 ab cd \u05D0"},
      {"first-strong isolate of Hebrew", U"\u2068\u05D0\u05D1 cd\u2069", U"cd \u05D1\u05D0"},
      {"right-to-left mark takes a full stop along", U"\u05D0\u05D1!\u200F", U"!\u05D1\u05D0"},
      {"no mark leaves the full stop at the end", U"\u05D0\u05D1!", U"\u05D1\u05D0!"},
      {"left-to-right mark keeps the words apart", U"\u05D0\u05D1\u200E \u05D2\u05D3", U"\u05D1\u05D0 \u05D3\u05D2"},
      {"Arabic letter mark turns digits Arabic", U"\u061C1 2", U"2 1"},
      {"an unmatched pop changes nothing", U"ab\u202C\u2069 cd", U"ab cd"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(Shown(c.line)), Utf8(c.shown)) << c.what;
}

TEST(TextDirection, LatinLinesNeedNoOrdering) {
  EXPECT_FALSE(NeedsDisplayOrder(U"Headline 12: news (today)"));
  EXPECT_FALSE(NeedsDisplayOrder(U"ab \u202Dcd\u202C \u2066ef\u2069"));
  for (const std::u32string& line : {std::u32string(U"\u05D0"), std::u32string(U"a\u202Eb"),
                                     std::u32string(U"a\u2067b"), std::u32string(U"a\u200Fb")})
    EXPECT_TRUE(NeedsDisplayOrder(line)) << Utf8(line);
}

}  // namespace
