#include "ticker/display/glyph_cache.h"

#include <gtest/gtest.h>

#include <set>

#include "glyph_fixture.h"
#include "support/test_support.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/code_table.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/imagefile/imagefile.h"

namespace {

class GlyphCacheTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    StartWithPlainGlyphs(dir.path());
  }
  void TearDown() override {
    ClearFonts();
    HeadlessTest::TearDown();
  }

  static uint32_t Pixel(const FontSlot& slot, int code, int x, int y) {
    const kivo::port::Surface* s = kvpxmap_surface(&slot.strips[(code - 32) / 16]);
    const int column = s->width * (code % 16) / 16;
    return s->pixels[size_t(y) * size_t(s->stride) + size_t(column + x)];
  }

  kivo::test::TempDir dir;
};

TEST_F(GlyphCacheTest, CacheNamesCarryEveryParameter) {
  TickerSettings.fontSpec = "Arial,points=24,bold";
  GlyphStyle base = GlyphStyleFor(0x00FF00, TickerSettings, false);
  EXPECT_EQ(GlyphCacheName(base, 13),
            "cfont/cimg_00FF00_00FF00_000040_000040_Arial_points_24_bold_0_d_50_50_FFFFFFFF_00_00BE00.pcx");
  EXPECT_EQ(GlyphCacheName(base, -1),
            "cfont/cimg_00FF00_00FF00_000040_000040_Arial_points_24_bold_0_x_50_50_FFFFFFFF_00_00BE00.fxs");

  // Each change of one parameter gives a name of its own.
  const std::vector<void (*)(TickerSettingsRecord&)> changes = {
      [](TickerSettingsRecord& s) { s.textColor2 = 0x112233; },
      [](TickerSettingsRecord& s) { s.backgroundColor = 0x000041; },
      [](TickerSettingsRecord& s) { s.backgroundColor2 = 0x000042; },
      [](TickerSettingsRecord& s) { s.fontSpec = "Arial,points=25,bold"; },
      [](TickerSettingsRecord& s) { s.antialias = 1; },
      [](TickerSettingsRecord& s) { s.shadowX = 2; },
      [](TickerSettingsRecord& s) { s.shadowY = -2; },
      [](TickerSettingsRecord& s) { s.outlineWidth = 2; },
      [](TickerSettingsRecord& s) { s.outlineDarken = 10; },
  };
  std::set<std::string> names = {GlyphCacheName(base, 0)};
  for (auto change : changes) {
    TickerSettingsRecord s = TickerSettings;
    change(s);
    names.insert(GlyphCacheName(GlyphStyleFor(0x00FF00, s, false), 0));
  }
  names.insert(GlyphCacheName(GlyphStyleFor(0x00FF01, TickerSettings, false), 0));
  EXPECT_EQ(names.size(), changes.size() + 2);

  // Descriptions too long for a file name are cut but stay apart.
  TickerSettingsRecord a = TickerSettings, b = TickerSettings;
  a.fontSpec.assign(240, 'A');
  a.fontSpec.push_back('1');
  b.fontSpec.assign(240, 'A');
  b.fontSpec.push_back('2');
  const std::string na = GlyphCacheName(GlyphStyleFor(0, a, false), 0);
  EXPECT_LT(na.size(), 200u);
  EXPECT_NE(na, GlyphCacheName(GlyphStyleFor(0, b, false), 0));
}

TEST_F(GlyphCacheTest, DerivedColours) {
  TickerSettings.shadowX = 2;
  TickerSettings.shadowDarken = 0x30;
  TickerSettings.outlineDarken = -0x20;  // brighter
  GlyphStyle s = GlyphStyleFor(0x20FF10, TickerSettings, false);
  EXPECT_EQ(s.shadow, 0x00CF00);
  EXPECT_EQ(s.outline, 0x40FF30);
  TickerSettings.shadowColorFixed = 1;
  TickerSettings.shadowColor = 0x123456;
  EXPECT_EQ(GlyphStyleFor(0x20FF10, TickerSettings, false).shadow, 0x123456);
  // Text in the background's colour is moved one step; black is drawn as 1.
  EXPECT_EQ(GlyphStyleFor(0x000040, TickerSettings, false).text, 0x010040);
  EXPECT_EQ(NudgeColour(0xFFFF40), 0xFFFF41);
  EXPECT_EQ(NudgeColour(0xFFFFFF), 0xFEFFFF);
  TickerSettings.backgroundColor = 0x808080;
  EXPECT_EQ(GlyphStyleFor(0, TickerSettings, false).draw, 1);
  TickerSettings.gdiMode = 1;
  EXPECT_EQ(GlyphStyleFor(0, TickerSettings, false).draw, 0);
  // With degraded fonts every fast slot is built in the text colour.
  TickerSettings.gdiMode = 0;
  EXPECT_EQ(GlyphStyleFor(0xFF0000, TickerSettings, true).text, TickerSettings.textColor);
}

// The glyph 'I' drawn by the font, its shadow offset by (2, 1) and a
// one-pixel outline in exact colours.
TEST_F(GlyphCacheTest, ShadowAndOutlinePixels) {
  TickerSettings.shadowX = 2;
  TickerSettings.shadowY = 1;
  TickerSettings.shadowColorFixed = 1;
  TickerSettings.shadowColor = 0x0000FF;
  TickerSettings.outlineWidth = 1;
  TickerSettings.outlineColorFixed = 1;
  TickerSettings.outlineColor = 0xFF0000;
  const int index = LoadCurrentFont(0x00FF00);
  const FontSlot& slot = FontSlots[index];
  ASSERT_TRUE(slot.loaded);

  const int font = kvfont_loadsystem("Arial,points=12");
  const uint8_t* ink = nullptr;
  int w = 0, h = 0;
  ASSERT_TRUE(kvfont_glyph(font, 'I', &ink, &w, &h));
  auto inked = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && ink[y * w + x]; };
  // Text at (o, o) = (1, 1), shadow at (1 + 2, 1 + 1).
  int checked = 0;
  for (int y = -2; y < h + 3; ++y)
    for (int x = -2; x < w + 4; ++x) {
      if (x + 1 < 0 || y + 1 < 0 || y + 1 >= TickerSettings.glyphHeight) continue;
      const uint32_t px = Pixel(slot, 'I', x + 1, y + 1);
      uint32_t expect = 0x000040;
      if (inked(x - 2, y - 1)) expect = 0x0000FF;
      if (inked(x, y)) expect = 0x00FF00;
      else if (inked(x - 1, y) || inked(x + 1, y) || inked(x, y - 1) || inked(x, y + 1)) expect = 0xFF0000;
      EXPECT_EQ(px, expect) << "at " << x << "," << y;
      ++checked;
    }
  EXPECT_GT(checked, 100);
  // Picture size: width(c) + |sx| + 2o, height H + |sy| + 2o.
  EXPECT_EQ(slot.widths[int('I')], kvfont_charwidth(font, 'I') + 2 + 2);
  EXPECT_EQ(TickerSettings.glyphHeight, kvfont_height(font) + 1 + 2);
  EXPECT_EQ(slot.widths[5], slot.widths[int(' ')]);
}

TEST_F(GlyphCacheTest, GradientBlackAndAntialiasedEdges) {
  // The text colour runs row by row towards the second text colour.
  TickerSettings.textColor2 = 0x0000FF;
  const FontSlot& slot = FontSlots[LoadCurrentFont(0x00FF00)];
  const int n = TickerSettings.glyphHeight;
  std::set<uint32_t> plainColours;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < slot.widths[int('H')]; ++x) {
      const uint32_t px = Pixel(slot, 'H', x, y);
      plainColours.insert(px);
      if (px == 0x000040) continue;
      EXPECT_EQ(px, uint32_t((0xFF + y * (0 - 0xFF) / n) << 8 | (y * 0xFF / n))) << y;
    }
  EXPECT_GT(plainColours.size(), 3u);

  // Black text is drawn as colour 1 in the fast method; no averaged pixels
  // without antialiasing.
  ClearFonts();
  TickerSettings.textColor2 = 0;
  const FontSlot& black = FontSlots[LoadCurrentFont(0)];
  std::set<uint32_t> colours;
  for (int y = 0; y < TickerSettings.glyphHeight; ++y)
    for (int x = 0; x < black.widths[int('O')]; ++x) colours.insert(Pixel(black, 'O', x, y));
  EXPECT_EQ(colours, (std::set<uint32_t>{0x000040, 0x000001}));

  // Antialiased: edge pixels are averages between text and background.
  ClearFonts();
  TickerSettings.antialias = 1;
  const FontSlot& smooth = FontSlots[LoadCurrentFont(0x00FF00)];
  std::set<uint32_t> smoothColours;
  for (int y = 0; y < TickerSettings.glyphHeight; ++y)
    for (int x = 0; x < smooth.widths[int('O')]; ++x) smoothColours.insert(Pixel(smooth, 'O', x, y));
  EXPECT_GT(smoothColours.size(), 3u);
  for (uint32_t c : smoothColours) EXPECT_EQ(c & 0xFF0000, 0u) << std::hex << c;
}

TEST_F(GlyphCacheTest, SecondLoadComesFromTheCache) {
  TickerSettings.outlineWidth = 1;
  const int first = LoadCurrentFont(0x00FF00);
  const GlyphStyle one = GlyphStyleFor(0x00FF00, TickerSettings, false);
  const std::string strip13 = dir.file(GlyphCacheName(one, 13));
  std::string widths;
  ASSERT_TRUE(kvfile_read(widths, dir.file(GlyphCacheName(one, -1)).c_str()));
  EXPECT_EQ(widths.size(), 1024u);
  const int height = TickerSettings.glyphHeight;

  // Mark strip 13 on disk: a load from the cache shows the mark.
  kvpxmap marked;
  kvpxmap_init(&marked);
  ASSERT_TRUE(kvgetpicturesizes(strip13.c_str(), &marked.width, &marked.height));
  marked.format = KVPX_TRUECOLOR;
  ASSERT_TRUE(kvpxmap_allocate(&marked));
  kvpxmap_clear(&marked, 0xABCDEF);
  ASSERT_TRUE(kvpxmap_savetofile(&marked, "%s", strip13.c_str()));
  kvpxmap_free(&marked);

  // Another outline width renders a set of its own...
  TickerSettings.outlineWidth = 2;
  ClearFonts();
  LoadCurrentFont(0x00FF00);
  EXPECT_TRUE(kvfile_exists(dir.file(GlyphCacheName(GlyphStyleFor(0x00FF00, TickerSettings, false), 13)).c_str()));
  EXPECT_NE(Pixel(FontSlots[0], 250, 0, 0), 0xABCDEFu);
  // ...and going back finds the first set on disk.
  TickerSettings.outlineWidth = 1;
  ClearFonts();
  TickerSettings.glyphHeight = 1;
  EXPECT_EQ(LoadCurrentFont(0x00FF00), first);
  EXPECT_EQ(Pixel(FontSlots[first], 250, 0, 0), 0xABCDEFu);
  EXPECT_EQ(TickerSettings.glyphHeight, height);
  EXPECT_FALSE(TickerState.line.scrollSuspended);
}

TEST_F(GlyphCacheTest, SlotChoiceAndDamagedCache) {
  // A colour asked for again reuses its slot; with every slot taken a new
  // colour replaces slot 0.
  for (int i = 0; i < kFontSlots; ++i) FontSlots[i].colour = 0x100 + i;
  EXPECT_EQ(LoadCurrentFont(0x00FF00), 0);
  EXPECT_EQ(FontSlots[0].colour, 0x00FF00);
  FontSlots[7].colour = 0x00FF22;
  EXPECT_EQ(LoadCurrentFont(0x00FF22), 7);
  EXPECT_EQ(CurrentFontSlot, 7);

  // A damaged or incomplete cached set (what a full disk or a killed run
  // leaves) is rendered anew instead of being drawn as an empty line.
  const GlyphStyle style = GlyphStyleFor(0x00FF00, TickerSettings, false);
  const std::string widthFile = dir.file(GlyphCacheName(style, -1));
  const struct {
    const char* name;
    const char* strip;
    size_t widthBytes;
  } cases[] = {{"strips that are no pictures", "not a picture", 1024}, {"an empty width file", nullptr, 0},
               {"a short width file", nullptr, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearFonts();
    ASSERT_EQ(LoadCurrentFont(0x00FF00), 0);  // a complete set on the disk
    ClearFonts();
    for (int k = 0; c.strip && k < kGlyphStrips; ++k)
      ASSERT_TRUE(kvfile_writetext(c.strip, dir.file(GlyphCacheName(style, k)).c_str()));
    const std::string width(c.widthBytes, '\x07');
    ASSERT_TRUE(kvfile_write(width.data(), widthFile.c_str(), width.size()));
    EXPECT_EQ(LoadCurrentFont(0x00FF00), 0);
    EXPECT_TRUE(FontSlots[0].loaded);
    EXPECT_FALSE(TickerState.main.fontsDegraded);
    EXPECT_NE(FontSlots[0].widths[int('A')], 0x07070707);
    EXPECT_EQ(kvfile_size(widthFile.c_str()), 1024);
    int w = 0, h = 0;
    EXPECT_TRUE(kvgetpicturesizes(dir.file(GlyphCacheName(style, 0)).c_str(), &w, &h));
  }
  ClearFonts();
  EXPECT_FALSE(TickerState.main.fontsDegraded);
}

}  // namespace
