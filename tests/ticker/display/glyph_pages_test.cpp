#include "ticker/display/glyph_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyph_fixture.h"
#include "support/test_support.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/code_table.h"
#include "ticker/display/glyph_cache.h"
#include "toolkit/core/environment/environment.h"

namespace {

struct Style {
  const char* name;
  int outline, shadowX, shadowY, antialias, gdi;
};

class GlyphPagesTest : public kivo::test::HeadlessTest, public ::testing::WithParamInterface<Style> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    StartWithPlainGlyphs(dir.path());
  }
  void TearDown() override {
    ClearFonts();
    ForgetCodeTable();
    HeadlessTest::TearDown();
  }
  void Use(const Style& s) {
    TickerSettings.outlineWidth = s.outline;
    TickerSettings.shadowX = s.shadowX;
    TickerSettings.shadowY = s.shadowY;
    TickerSettings.antialias = s.antialias;
    TickerSettings.gdiMode = s.gdi;
  }
  // A text of these characters in slot 0, rendered.
  static std::vector<int> Render(const std::vector<uint32_t>& characters) {
    TickerTextRecord text;
    text.Reserve(int(characters.size()) + 1);
    std::vector<int> codes;
    for (size_t i = 0; i < characters.size(); ++i) {
      codes.push_back(CodeForUnicode(characters[i]));
      text.codes[i] = uint16_t(codes.back());
    }
    text.codes[characters.size()] = kCodeEnd;
    RenderWideGlyphs(text);
    return codes;
  }
  // The pixels of a code's glyph in slot 0, row by row.
  static std::vector<uint32_t> Pixels(int code) {
    std::vector<uint32_t> out;
    const GlyphPlace* place = PlaceOf(FontSlots[0].pages, code);
    if (!place) return out;
    const kvpxmap& page = FontSlots[0].pages.pages[size_t(place->page)];
    const kivo::port::Surface* s = kvpxmap_surface(&page);
    const uint32_t* pixels = s ? s->pixels : static_cast<const uint32_t*>(page.data);
    const int stride = s ? s->stride : page.width;
    for (int y = 0; y < page.height; ++y)
      for (int x = place->x; x < place->x + place->width; ++x) out.push_back(pixels[size_t(y) * size_t(stride) + size_t(x)]);
    return out;
  }
  std::string Log() const {
    std::string text;
    kvfile_read(text, dir.file("vabrel.log").c_str());
    return text;
  }

  kivo::test::TempDir dir;
};

// Every glyph of a text of 3,000 distinct characters (and of mixed scripts
// in every style) is the glyph the character gets when rendered alone.
TEST_P(GlyphPagesTest, GlyphsOfALongTextMatchEachCharacterAlone) {
  Use(GetParam());
  std::vector<uint32_t> characters;
  const bool long_text = std::string(GetParam().name) == "plain";
  for (uint32_t u = 0x4E00; u < 0x4E00 + (long_text ? 3000u : 40u); ++u) characters.push_back(u);
  for (uint32_t u : {0x3B1u, 0x436u, 0x5D0u, 0x3042u, 0x30A2u, 0x915u, 0xFEB3u}) characters.push_back(u);
  ASSERT_EQ(LoadCurrentFont(0x00FF00), 0);
  const std::vector<int> codes = Render(characters);
  std::vector<std::vector<uint32_t>> together;
  for (int code : codes) {
    ASSERT_TRUE(IsWideCode(code));
    together.push_back(Pixels(code));
    ASSERT_FALSE(together.back().empty()) << code;
  }
  EXPECT_LE(FontSlots[0].pages.pixels, kGlyphPagePixelsMax + size_t(kGlyphPageWidth) * 200);

  const size_t step = long_text ? 97 : 1;
  for (size_t i = 0; i < characters.size(); i += (i + step < characters.size() ? step : 1)) {
    ClearFonts();
    ASSERT_EQ(LoadCurrentFont(0x00FF00), 0);
    Render({characters[i]});
    EXPECT_EQ(Pixels(codes[i]), together[i]) << std::hex << characters[i];
    if (i + step >= characters.size() && i + 1 < characters.size()) i = characters.size() - 2;
  }
  EXPECT_EQ(Log().find("table full"), std::string::npos);
  EXPECT_EQ(Log().find("afresh"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Styles, GlyphPagesTest,
                         ::testing::Values(Style{"plain", 0, 0, 0, 0, 0}, Style{"outlineShadow", 2, 2, 2, 0, 0},
                                           Style{"antialiased", 1, -2, 1, 1, 0}, Style{"server", 1, 1, 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class GlyphPagesFacts : public GlyphPagesTest {};

TEST_F(GlyphPagesFacts, InkInTheTextColourAndBoxesForCharactersNoFontHas) {
  ASSERT_EQ(LoadCurrentFont(0x00FF00), 0);
  // Greek from the font itself, two characters no face has.
  const std::vector<int> codes = Render({0x3B1, 0x10FFFD, 0x10FFFC});
  for (int code : codes) {
    const std::vector<uint32_t> pixels = Pixels(code);
    ASSERT_FALSE(pixels.empty());
    size_t ink = 0;
    for (uint32_t p : pixels) ink += (p & 0xFFFFFF) == 0x00FF00;
    EXPECT_GT(ink, 4u) << code;
  }
  const std::string log = Log();
  const std::string line = "no font on this system has the other characters";
  EXPECT_NE(log.find(line), std::string::npos);
  EXPECT_EQ(log.find(line), log.rfind(line));  // one line, not one per character
}

TEST_F(GlyphPagesFacts, AnEntryThatGetsAnotherCharacterIsRenderedAnew) {
  ASSERT_EQ(LoadCurrentFont(0x00FF00), 0);
  StartCodeTableText();
  for (int i = 0; i < kWideCodes; ++i) CodeForUnicode(0x4E00 + uint32_t(i));
  const int code = CodeForUnicode(0x4E00);
  Render({0x4E00});
  const std::vector<uint32_t> before = Pixels(code);
  // Two texts later the entry of U+4E00 is reused for another character.
  StartCodeTableText();
  StartCodeTableText();
  StartCodeTableText();
  const int other = CodeForUnicode(0x3B1);
  ASSERT_EQ(other, code);
  Render({0x3B1});
  EXPECT_NE(Pixels(code), before);
  ClearFonts();
  ASSERT_EQ(LoadCurrentFont(0x00FF00), 0);
  Render({0x3B1});
  const std::vector<uint32_t> alone = Pixels(code);
  EXPECT_FALSE(alone.empty());
}

// Joiners and direction marks that reach a text have no glyph: no place,
// so they take no room, and no box or "no font" line.
TEST_F(GlyphPagesFacts, JoinersAndDirectionMarksTakeNoRoom) {
  ASSERT_EQ(LoadCurrentFont(0x00FF00), 0);
  for (int code : Render({0x200C, 0x200D, 0x200E, 0x200F, 0x061C, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066,
                          0x2067, 0x2068, 0x2069})) {
    ASSERT_TRUE(IsWideCode(code));
    EXPECT_EQ(PlaceOf(FontSlots[0].pages, code), nullptr) << code;
  }
  EXPECT_EQ(Log().find("no font"), std::string::npos);
}

}  // namespace
