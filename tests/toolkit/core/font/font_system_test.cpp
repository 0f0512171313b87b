#include "toolkit/core/font/font_fixture.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/system_fonts.h"

namespace {

using kivo::test::FontTest;

TEST_F(FontTest, SystemFontIsRenderedOnceAndRegistered) {
  int id = kvfont_loadsystem("%s,points=%d,bold", "Arial", 24);
  ASSERT_GE(id, 1000000);
  const kvfont* f = kvfont_record(id);
  EXPECT_EQ(f->name, "system font Arial 24");
  EXPECT_EQ(f->alias, "Arial,points=24,bold");
  EXPECT_EQ(f->ysize, 36);  // 32-pixel characters of the Arial-compatible face
  EXPECT_EQ(f->ascent, 29);
  EXPECT_EQ(f->spacing, 2);
  EXPECT_EQ(f->weight, 2);
  EXPECT_EQ(f->chars, 224);
  EXPECT_EQ(f->xsize, f->widths['x' - 32]);
  EXPECT_GT(kvfont_charwidth(id, 'W'), kvfont_charwidth(id, 'i'));
  EXPECT_EQ(kvfont_charwidth(id, 255), kvfont_charwidth(id, '@'));
  // Same text again: the same font; with reloading on: rendered anew.
  EXPECT_EQ(kvfont_loadsystem("arial,points=24,BOLD"), id);
  kvfont_reload(true);
  int again = kvfont_loadsystem("Arial,points=24,bold");
  kvfont_reload(false);
  EXPECT_NE(again, id);
  EXPECT_GT(again, 0);
  // Not bold is another font.
  int plain = kvfont_loadsystem("Arial,points=24");
  EXPECT_NE(plain, id);
  EXPECT_LT(kvfont_textwidth(plain, "Hello"), kvfont_textwidth(id, "Hello"));
}

TEST_F(FontTest, SystemFontGlyphsHaveHardEdgesAndCentredInk) {
  int id = kvfont_loadsystem("Arial,points=12");
  const uint8_t* bits = nullptr;
  int w = 0, h = 0;
  ASSERT_TRUE(kvfont_glyph(id, 'i', &bits, &w, &h));
  EXPECT_TRUE(std::all_of(bits, bits + w * h, [](uint8_t v) { return v <= 1; }));
  // A blank has the space's width and no ink.
  ASSERT_TRUE(kvfont_glyph(id, ' ', &bits, &w, &h));
  EXPECT_EQ(std::count(bits, bits + w * h, 1), 0);
  EXPECT_GT(w, 0);
  // Explicit sizes: a cell 20 pixels high.
  int cell = kvfont_loadsystem("Arial,ys=20");
  EXPECT_EQ(kvfont_height(cell), 20);
  int extra = kvfont_loadsystem("Arial,ys=20,xsextra=4,ascent=15");
  EXPECT_EQ(kvfont_record(extra)->ascent, 15);
  // Underlined glyphs carry the line.
  int under = kvfont_loadsystem("Arial,points=12,underlined");
  ASSERT_TRUE(kvfont_glyph(under, ' ', &bits, &w, &h));
  EXPECT_GT(std::count(bits, bits + w * h, 1), 0);
}

TEST_F(FontTest, CharacterMapChoosesWhatUpperCodesShow) {
  int plain = kvfont_loadsystem("Arial,points=20");
  std::vector<uint8_t> euro, snowman, e_acute;
  auto glyph_of = [](int id, int code) {
    const uint8_t* bits = nullptr;
    int w = 0, h = 0;
    EXPECT_TRUE(kvfont_glyph(id, code, &bits, &w, &h));
    return std::vector<uint8_t>(bits, bits + w * h);
  };
  euro = glyph_of(plain, 128);  // the ANSI code page's euro sign
  kvfont_setcharmap(128, 0x2603);
  kvfont_setcharmap(129, 0xE9);  // an ANSI code: e acute
  int mapped = kvfont_loadsystem("Arial,points=20,xsextra=0");
  EXPECT_NE(glyph_of(mapped, 128), euro);
  EXPECT_EQ(glyph_of(mapped, 129), glyph_of(mapped, 0xE9));
  kvfont_setcharmap(128, 128);
  kvfont_setcharmap(129, 129);
  int back = kvfont_loadsystem("Arial,points=20,xsextra=00");
  EXPECT_EQ(glyph_of(back, 128), euro);
}

TEST_F(FontTest, SystemFontFailuresRegisterNothing) {
  EXPECT_GT(kvfont_loadsystem("NoSuchFaceAtAll,points=12"), 0);  // the desktop's fallback face
  int before = kvfont_count();
  EXPECT_EQ(kvfont_loadsystem("Arial,points=376"), 0);
  EXPECT_EQ(kvfont_loadsystem("Arial,ys=501"), 0);
  EXPECT_EQ(kvfont_loadsystem("Arial,xs=501,ys=20"), 0);
  EXPECT_EQ(kvfont_loadsystem(",points=12"), 0);
  EXPECT_EQ(kvfont_loadsystem(nullptr), 0);
  EXPECT_EQ(kvfont_count(), before);
  EXPECT_GT(kvfont_loadsystem("Arial,points=375"), 0);
}

}  // namespace

namespace {

using kivo::test::FontTest;

int Ink(const std::vector<uint8_t>& bitmap) { return int(std::count(bitmap.begin(), bitmap.end(), uint8_t(1))); }

TEST_F(FontTest, AnyCharacterComesFromTheFontOrTheFaceThatHasIt) {
  const int id = kvfont_loadsystem("Arial,points=12");
  const int height = kvfont_height(id);
  std::vector<uint8_t> bitmap;
  int width = 0;
  // A Latin letter is cut as the font's own glyph is.
  ASSERT_TRUE(kvfont_systemglyph(id, U'W', bitmap, &width));
  const uint8_t* own = nullptr;
  int w = 0, h = 0;
  ASSERT_TRUE(kvfont_glyph(id, 'W', &own, &w, &h));
  EXPECT_EQ(width, w);
  EXPECT_EQ(bitmap, std::vector<uint8_t>(own, own + w * h));
  // Characters the Arial-compatible face lacks come from fallback faces,
  // one font height high.
  for (char32_t c : {U'\u4E2D', U'\u05D0', U'\u0915', U'\u3042'}) {
    ASSERT_TRUE(kvfont_systemglyph(id, c, bitmap, &width)) << unsigned(c);
    EXPECT_EQ(bitmap.size(), size_t(width) * size_t(height));
    EXPECT_GT(Ink(bitmap), 4);
  }
  // One no face has: false, a blank.
  EXPECT_FALSE(kvfont_systemglyph(id, U'\U0010FFFD', bitmap, &width));
  EXPECT_EQ(Ink(bitmap), 0);
  // A font that is no system font has no characters beyond its own.
  EXPECT_FALSE(kvfont_systemglyph(-1, U'A', bitmap, &width));
  kvfont_systemglyph_close();
}

TEST_F(FontTest, ARunIsLaidOutAsOneGlyph) {
  const int id = kvfont_loadsystem("Arial,points=24");
  std::vector<uint8_t> bitmap;
  int run = 0, apart = 0, width = 0;
  // Ka, virama, ssa form one conjunct: narrower than the three side by side.
  const std::u32string conjunct = U"\u0915\u094D\u0937";
  ASSERT_TRUE(kvfont_systemrun(id, conjunct, bitmap, &run));
  for (char32_t c : conjunct) {
    kvfont_systemglyph(id, c, bitmap, &width);
    apart += width;
  }
  EXPECT_LT(run, apart);
  // Latin letters in a run take about the room they take one by one.
  ASSERT_TRUE(kvfont_systemrun(id, U"Wall", bitmap, &run));
  apart = 0;
  for (char c : std::string("Wall")) apart += kvfont_charwidth(id, c);
  EXPECT_NEAR(run, apart, 3);
  kvfont_systemglyph_close();
}

// Marks of a fallback face can stand higher than the font's ascent (Thai
// tone marks over vowels, Arabic shadda with a vowel): the glyph moves in
// whole, and one taller than the font is shrunk to its height rather than
// cut.
TEST_F(FontTest, TallGlyphsOfOtherFacesAreNotCutOff) {
  const int id = kvfont_loadsystem("Arial,points=24");
  const int height = kvfont_height(id);
  auto& service = kivo::port::backend().system_fonts();
  kivo::port::SystemFontRequest request;
  request.face = "Arial";
  request.pixel_height = -32;  // 24 points
  const int handle = service.open(request);
  ASSERT_NE(handle, 0);
  const int ascent = service.metrics(handle).ascent;
  struct Case {
    const char* name;
    std::u32string text;
  } cases[] = {
      {"thai consonant, vowel, tone mark", U"กิ๊"},
      {"arabic lam, kasra, lam, shadda, alef above, heh, kasra", U"لِلّٰهِ"},
      {"devanagari with a vowel sign above", U"की"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kivo::port::SystemGlyph g;
    ASSERT_TRUE(service.run(handle, c.text, g));
    std::vector<uint8_t> bitmap;
    int width = 0;
    ASSERT_TRUE(kvfont_systemrun(id, c.text, bitmap, &width));
    ASSERT_EQ(bitmap.size(), size_t(width) * size_t(height));
    if (g.height <= height) {
      EXPECT_EQ(Ink(bitmap), Ink(g.mask)) << "ink top " << g.top << ", ascent " << ascent;
      continue;
    }
    // Taller than the font: ink in the first and the last row, narrower.
    auto rowInk = [&](int y) { return std::count(bitmap.begin() + y * width, bitmap.begin() + (y + 1) * width, 1); };
    EXPECT_GT(rowInk(0), 0);
    EXPECT_GT(rowInk(height - 1), 0);
    EXPECT_LT(width, g.width + 2);
  }
  service.close(handle);
  kvfont_systemglyph_close();
}

}  // namespace
