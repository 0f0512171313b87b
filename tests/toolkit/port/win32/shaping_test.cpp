// Runs shaped by DirectWrite on the GDI face (under Wine in CI): Arabic
// letters take their joined forms, a Hebrew word is laid out right to left,
// a Devanagari conjunct is one picture; fallback families for characters
// the face lacks; and the bidi levels DirectWrite resolves for a line.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/text/text.h"
#include "toolkit/port/os_services.h"
#include "toolkit/port/system_fonts.h"

namespace {

using namespace kivo::port;

// A face with Arabic, Hebrew and Devanagari that the tests' machines carry
// (tools/packages/runtime.txt); Wine's GDI sees it through fontconfig.
constexpr const char* kFace = "FreeSerif";

struct Shaper : ::testing::Test {
  void SetUp() override {
    handle = fonts->open({kFace, -32, 0, false, false});
    ASSERT_GT(handle, 0);
    if (fonts->metrics(handle).resolved.find(kFace) != 0) GTEST_SKIP() << kFace << " is not installed";
  }
  void TearDown() override {
    if (handle) fonts->close(handle);
  }
  // The run as the platform without a shaper draws it: glyph after glyph.
  SystemGlyph unshaped(const std::u32string& text) {
    SystemGlyph g;
    EXPECT_TRUE(fonts->SystemFonts::run(handle, text, g));
    return g;
  }
  SystemGlyph shaped(const std::u32string& text) {
    SystemGlyph g;
    EXPECT_TRUE(fonts->run(handle, text, g));
    return g;
  }
  std::unique_ptr<SystemFonts> fonts = make_os_system_fonts();
  int handle = 0;
};

TEST_F(Shaper, ArabicLettersJoinAndLamAlefBecomesOneGlyph) {
  struct Case {
    const char* what;
    std::u32string text;
  } cases[] = {
      {"beh yeh teh", U"\u0628\u064A\u062A"},
      {"lam alef", U"\u0644\u0627"},
      {"seen lam meem", U"\u0633\u0644\u0645"},
  };
  for (const Case& c : cases) {
    const SystemGlyph joined = shaped(c.text), apart = unshaped(c.text);
    EXPECT_GT(joined.width, 0) << c.what;
    EXPECT_LT(joined.advance, apart.advance) << c.what << ": joined forms are narrower than letters apart";
  }
}

TEST_F(Shaper, HebrewWordsRunRightToLeft) {
  // Alef first in reading order: drawn at the right, as bet-alef glyph after glyph.
  const SystemGlyph word = shaped(U"\u05D0\u05D1\u05D2");
  const SystemGlyph reversed = unshaped(U"\u05D2\u05D1\u05D0");
  EXPECT_EQ(word.advance, reversed.advance);
  EXPECT_EQ(word.width, reversed.width);
  EXPECT_EQ(word.height, reversed.height);
  EXPECT_EQ(word.left, reversed.left);
  EXPECT_TRUE(word.mask == reversed.mask) << "the letters are placed right to left";
}

TEST_F(Shaper, ADevanagariClusterIsOnePicture) {
  // ka + virama + ssa + vowel sign i: one cluster, one picture holding the
  // ink of all its letters.
  const std::u32string cluster_text = U"\u0915\u094D\u0937\u093F";
  const SystemGlyph cluster = shaped(cluster_text);
  ASSERT_GT(cluster.width, 0);
  EXPECT_EQ(cluster.mask.size(), size_t(cluster.width) * size_t(cluster.height));
  EXPECT_GE(cluster.width, shaped(U"\u0915").width + shaped(U"\u0937").width / 2);
  // Ka and ssa form the conjunct kssa: narrower than the two consonants
  // side by side. Wine's DirectWrite has no Indic shaping (it keeps the
  // glyphs of the letters in reading order), so only Windows shows it.
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
    GTEST_SKIP() << "Wine's DirectWrite forms no Indic conjuncts";
  EXPECT_LT(shaped(U"\u0915\u094D\u0937").advance, shaped(U"\u0915").advance + shaped(U"\u0937").advance);
}

// A character the chosen face lacks comes from a family of the desktop that
// has it (under Wine, Arial has neither Hebrew, Arabic nor Devanagari and
// no face of the Windows fallback list exists), runs likewise.
TEST(Win32SystemFonts, CharactersTheFaceLacksComeFromAFamilyThatHasThem) {
  auto fonts = make_os_system_fonts();
  const int handle = fonts->open({"Arial", -24, 0, true, false});
  ASSERT_GT(handle, 0);
  for (char32_t c : {U'\u05D0', U'\u0627', U'\u0915'}) {
    SystemGlyph g;
    ASSERT_TRUE(fonts->glyph(handle, c, g)) << unsigned(c);
    EXPECT_GT(g.width * g.height, 0) << unsigned(c);
    EXPECT_GT(g.advance, 0) << unsigned(c);
  }
  SystemGlyph word;
  ASSERT_TRUE(fonts->run(handle, U"\u0633\u0644\u0627\u0645", word));
  EXPECT_GT(word.width, 0);
  fonts->close(handle);
}

TEST(Win32BidiLevels, DirectWriteResolvesNumbersAndExplicitMarks) {
  auto fonts = make_os_system_fonts();
  struct Case {
    const char* what;
    std::u32string line;
    std::vector<uint8_t> levels;
  } cases[] = {
      {"Latin", U"ab c", {0, 0, 0, 0}},
      {"Hebrew with a number", U"\u05D0 12 \u05D1", {1, 1, 2, 2, 1, 1}},
      {"right-to-left override", U"\u202Eab\u202C", {0, 1, 1, 0}},
      {"left-to-right override", U"\u202D\u05D0\u05D1\u202C", {0, 2, 2, 0}},
      {"embedding inside an override", U"\u202E\u202Aab\u202Cc\u202C", {0, 0, 2, 2, 0, 1, 0}},
      {"right-to-left embedding", U"\u202B1 2\u202C", {0, 2, 1, 2, 0}},
      {"right-to-left isolate", U"\u2067ab\u2069", {0, 2, 2, 0}},
      {"Arabic letter mark", U"\u061C1 2", {1, 2, 1, 2}},
      {"right-to-left mark", U"\u05D0!\u200F", {1, 1, 1}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> levels;
    ASSERT_TRUE(fonts->bidi_levels(c.line, levels)) << c.what;
    ASSERT_EQ(levels.size(), c.line.size()) << c.what;
    // The marks themselves take whatever level the analyser gives them.
    for (size_t i = 0; i < levels.size(); ++i) {
      const char32_t ch = c.line[i];
      const bool mark = ch == 0x200F || (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069);
      if (!mark) {
        EXPECT_EQ(int(levels[i]), int(c.levels[i])) << c.what << " at " << i;
      }
    }
  }
  // A surrogate pair is one character with one level.
  std::vector<uint8_t> levels;
  ASSERT_TRUE(fonts->bidi_levels(U"\u05D0\U0001F600", levels));
  EXPECT_EQ(levels.size(), 2u);
}

}  // namespace
