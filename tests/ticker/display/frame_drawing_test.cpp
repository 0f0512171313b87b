// One frame of the line drawn by hand (the clock stopped): where glyphs and
// pictures land, the clock digits and the colon, the frame and the logo.
#include <ctime>

#include "line_fixture.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/window/window.h"
#include "toolkit/port/desktop.h"
#include "toolkit/port/headless/control.h"

namespace {

class FrameDrawingTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    OpenLine();
    RetracerStop();  // frames are drawn by the test
  }
  // The column `x` of the back buffer in the glyph rows equals column
  // `column` of glyph `code` in the strips.
  bool ShowsGlyphColumn(int x, int code, int column) {
    const kvpxmap& strip = FontSlots[0].strips[(code - 32) / 16];
    const kivo::port::Surface* s = kvpxmap_surface(&strip);
    const int sx = s->width * (code % 16) / 16 + column;
    const int y0 = (FrameParams.lineHeight - FrameParams.glyphHeight) / 2;
    for (int y = 0; y < FrameParams.glyphHeight; ++y)
      if (Back(x, y0 + y) != s->pixels[size_t(y) * size_t(s->stride) + size_t(sx)]) return false;
    return true;
  }
  // A glyph with ink in every column is told apart from the blank.
  bool Inked(int x) {
    const int y0 = (FrameParams.lineHeight - FrameParams.glyphHeight) / 2;
    for (int y = 0; y < FrameParams.glyphHeight; ++y)
      if (Back(x, y0 + y) == 0xFFFF00) return true;
    return false;
  }
};

TEST_F(FrameDrawingTest, GlyphsFollowTheScrollPosition) {
  SetText("MW.M", 2);
  const int blank = Width(' ');
  // Position 0: the lead-in blanks, then M at 2 blanks.
  EXPECT_FALSE(DrawFrame(0));
  EXPECT_TRUE(ShowsGlyphColumn(2 * blank, 'M', 0));
  EXPECT_TRUE(ShowsGlyphColumn(2 * blank + Width('M') + 3, 'W', 3));
  // Five pixels on, everything moved left by five, M cut at its sixth column.
  EXPECT_FALSE(DrawFrame(2 * blank + 5));
  EXPECT_TRUE(ShowsGlyphColumn(0, 'M', 5));
  EXPECT_TRUE(ShowsGlyphColumn(Width('M') - 5, 'W', 0));
  // The background halves below and above the glyph rows.
  EXPECT_EQ(Back(0, 0), 0x000080u);
  // Past the end the text goes on at its start and says it wrapped.
  const int total = 2 * blank + Width('M') + Width('W') + Width('.') + Width('M');
  EXPECT_TRUE(DrawFrame(total + 1));
  EXPECT_TRUE(ShowsGlyphColumn(0, ' ', 1));
  // Far beyond the text: as far into it as the remainder says.
  EXPECT_TRUE(DrawFrame(5 * total + 2 * blank + 5));
  EXPECT_TRUE(ShowsGlyphColumn(0, 'M', 5));
  // A negative position (the wheel) shows the start.
  EXPECT_FALSE(DrawFrame(-40));
  EXPECT_TRUE(ShowsGlyphColumn(2 * blank, 'M', 0));
}

TEST_F(FrameDrawingTest, PicturesTakeTheirWidthAndColourSlotsFallBack) {
  SetText("MxM", 0);
  TickerText.codes[1] = kCodePicture;
  TickerText.image[1] = 1;
  TickerText.colour[2] = 7;  // a slot that is not loaded: drawn from slot 0
  ImageTable.push_back(nullptr);
  ImageTable.push_back(std::make_unique<ImageEntry>());
  ImageEntry& e = *ImageTable[1];
  e.picture.create("xs=30,ys=8,truecolor,nostdout");
  e.picture.clear(0x00FF00);
  e.loaded = true;
  EXPECT_FALSE(DrawFrame(0));
  const int at = Width('M');
  const int y = (FrameParams.lineHeight - 8) / 2;
  EXPECT_EQ(Back(at, y), 0x00FF00u);
  EXPECT_EQ(Back(at + 29, y + 7), 0x00FF00u);
  EXPECT_NE(Back(at + 30, y), 0x00FF00u);
  EXPECT_TRUE(ShowsGlyphColumn(at + 30, 'M', 0));
  // A picture that failed to load takes no room.
  e.loaded = false;
  DrawFrame(0);
  EXPECT_TRUE(ShowsGlyphColumn(at, 'M', 0));
}

TEST_F(FrameDrawingTest, ClockDigitsShowTheVirtualTimeAndTheColonBlinks) {
  // 13:05:09 local time on the frame clock, then two seconds later.
  std::tm when = {};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 13;
  when.tm_min = 5;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  auto& clock = kivo::port::backend().clock();
  SetFrameWallClock(std::mktime(&when), clock.now_us());
  const int codes[] = {kCodeHour24Tens, kCodeHour24Units, kCodeMinuteTens, kCodeMinuteUnits,
                       kCodeSecondTens, kCodeSecondUnits, kCodeHour12Tens, kCodeHour12Units,
                       kCodeAmPm, kCodeDayTens, kCodeDayUnits, kCodeMonthTens, kCodeMonthUnits,
                       kCodeYearThousands, kCodeYearHundreds, kCodeYearTens, kCodeYearUnits};
  SetText("x", 0);
  DrawFrame(0);  // asks for a fresh reading
  std::string shown;
  for (int code : codes) shown += char(GlyphFor(code));
  EXPECT_EQ(shown, "13050901P07032026");
  kivo::port::headless::control()->advance_ms(2000);
  DrawFrame(0);
  EXPECT_EQ(GlyphFor(kCodeSecondUnits), '1');
  EXPECT_EQ(GlyphFor(0xFF80 | 0x45), 0xC5);  // a sign-extended byte

  // The colon: a blank in the first half of each second. The main thread
  // only counts tenths; the frame clock counts them from the second's start.
  SetText("M:M", 0);
  TickerText.codes[1] = kCodeClockColon;
  TickerState.line.tenthsCounter = 43;
  kivo::port::headless::control()->advance_ms(1000);  // a new second begins at 43
  TickerState.handOver.colonDrawn = false;
  DrawFrame(0);
  EXPECT_TRUE(ShowsGlyphColumn(Width('M') + Width(':') / 2, ' ', 0));
  EXPECT_TRUE(TickerState.handOver.colonDrawn) << "the main loop's 100 ms timer is told to run";
  TickerState.line.tenthsCounter = 50;
  DrawFrame(0);
  EXPECT_TRUE(ShowsGlyphColumn(Width('M') + Width(':') / 2, ':', Width(':') / 2));
  TickerState.line.tenthsCounter = 53;  // the next second's first half, still counted from 43
  DrawFrame(0);
  EXPECT_TRUE(ShowsGlyphColumn(Width('M') + Width(':') / 2, ' ', 0));
}

TEST_F(FrameDrawingTest, FrameStylesAndTheBlackFrame) {
  SetText(std::string(100, 'M'), 0);
  struct Case {
    int style;
    bool top, bottom, left;
  } cases[] = {{0, true, true, true}, {1, true, false, false}, {2, false, true, false}, {3, true, true, false}};
  for (const Case& c : cases) {
    SuspendScrolling();
    TickerSettings.frameWidth = 2;
    TickerSettings.frameStyle = c.style;
    TickerSettings.frameColor = 0;  // black still shows (drawn as 1)
    OpenScrollerWin();
    DrawFrame(0);
    const int h = FrameParams.lineHeight, mid = h / 2;
    EXPECT_EQ(Back(200, 1) == 1, c.top) << "style " << c.style;
    EXPECT_EQ(Back(200, h - 2) == 1, c.bottom) << "style " << c.style;
    EXPECT_EQ(Back(1, mid) == 1, c.left) << "style " << c.style;
    // The full frame keeps the text off the frame: it starts at x = 2.
    EXPECT_TRUE(ShowsGlyphColumn(c.style == 0 ? 2 : 0, 'M', 0)) << "style " << c.style;
  }
  EXPECT_EQ(TickerSettings.frameColor, 1);
}

TEST_F(FrameDrawingTest, LineWindowPlacementAndHalves) {
  SuspendScrolling();
  TickerSettings.lineX = 100;
  TickerSettings.lineY = 50;
  TickerSettings.backgroundColor2 = 0x008000;
  TickerSettings.gdiMode = 1;
  TickerSettings.yOffset = 3;  // an odd height: the lower half is one row taller
  ComputeLineHeight();
  OpenScrollerWin();
  const int h = LineHeight();
  ASSERT_EQ(h % 2, 1);
  auto* c = kivo::port::headless::control();
  const auto windows = c->window_list();
  const auto* w = &windows.front();
  for (const auto& info : windows)
    if (info.title == kScrollerWinTitle) w = &info;
  EXPECT_EQ(w->title, kScrollerWinTitle);
  EXPECT_EQ(w->client.x, 100);
  EXPECT_EQ(w->client.y, 50);
  EXPECT_EQ(w->client.width, 400);
  EXPECT_EQ(w->client.height, h);
  EXPECT_EQ(w->layer, kivo::port::WindowLayer::OnTop);
  // The halves as the window opens.
  EXPECT_EQ(c->screen_pixel(101, 50 + h / 2 - 1), 0x000080);
  EXPECT_EQ(c->screen_pixel(101, 50 + h / 2), 0x008000);
  EXPECT_EQ(c->screen_pixel(101, 50 + h - 1), 0x008000);
  // Drawn straight into the window: the glyphs' rows change, the rest stays.
  SetText(std::string(100, 'M'), 0);
  TakeFrameParameters();
  DrawFrame(0);
  const int y0 = 50 + (h - FrameParams.glyphHeight) / 2;
  int ink = 0;
  for (int y = y0; y < y0 + FrameParams.glyphHeight; ++y)
    for (int x = 100; x < 100 + Width('M'); ++x) ink += c->screen_pixel(x, y) == 0xFFFF00;
  EXPECT_GT(ink, 20);
  EXPECT_EQ(c->screen_pixel(101, 50), 0x000080);
  EXPECT_EQ(c->screen_pixel(101, 50 + h - 1), 0x008000);
}

}  // namespace

namespace {

TEST_F(FrameDrawingTest, LogoAtEitherEndAndBlackTransparentForPng) {
  SetText(std::string(200, 'M'), 0);
  // A logo picture with a black square in it.
  kvpxmap logo;
  kvpxmap_init(&logo);
  logo.width = 30;
  logo.height = 20;
  logo.format = KVPX_TRUECOLOR;
  ASSERT_TRUE(kvpxmap_allocate(&logo));
  kvpxmap_clear(&logo, 0xFF0000);
  kvpxmap_fillrect(&logo, 0, 0, 5, 5, 0);
  const std::string file = dir.file("logo.bmp");
  ASSERT_TRUE(kvpxmap_savetofile(&logo, "%s", file.c_str()));
  kvpxmap_free(&logo);
  struct Case {
    int mode;
    const char* name;
  } cases[] = {{1, "logo.bmp"}, {2, "logo.bmp"}};
  for (const Case& c : cases) {
    SuspendScrolling();
    TickerSettings.logoMode = c.mode;
    TickerSettings.logoFile = dir.file(c.name);
    PrepareLogo();
    OpenScrollerWin();
    ASSERT_TRUE(LineWindow.logoLoaded);
    const int h = LineHeight();
    EXPECT_EQ(LineWindow.logo.height, h);
    EXPECT_EQ(LineWindow.logo.width, 30 * h / 20);
    DrawFrame(0);
    const int x = c.mode == 1 ? 0 : 400 - LineWindow.logo.width;
    EXPECT_EQ(Back(x + LineWindow.logo.width - 1, h - 1), 0xFF0000u) << c.mode;
    EXPECT_EQ(Back(x, 0), 0u) << "black is drawn as it is from a BMP logo";
  }
  // A PNG or GIF logo is drawn with black transparent.
  kvpxmap_init(&logo);
  SuspendScrolling();
  TickerSettings.logoMode = 1;
  TickerSettings.logoFile = dir.file("logo.bmp");
  PrepareLogo();
  LineWindow.logoTransparent = true;
  OpenScrollerWin();
  DrawFrame(0);
  EXPECT_NE(Back(0, 0), 0u);
  // A logo that cannot be had switches the decoration off.
  SuspendScrolling();
  TickerSettings.logoFile = dir.file("missing.png");
  PrepareLogo();
  EXPECT_EQ(TickerSettings.logoMode, 0);
  EXPECT_FALSE(LineWindow.logoLoaded);
}

TEST_F(FrameDrawingTest, DockedLineStepsAboveAnotherLine) {
  auto* c = kivo::port::headless::control();
  // Another ticker line already docked at the bottom of the work area.
  const kivo::port::Rect area = kivo::port::backend().desktop().work_area();
  kivo::port::headless::ForeignWindow other;
  other.title = "VABREL ScrollerWin";
  other.rect = {0, area.y + area.height - 30, 1920, 30};
  c->add_foreign(other);
  SuspendScrolling();
  TickerSettings.fixBottom = 1;
  OpenScrollerWin();
  EXPECT_EQ(TickerSettings.lineWidth, 1920);
  EXPECT_EQ(TickerSettings.lineX, 0);
  EXPECT_EQ(TickerSettings.alwaysOnTop, 1);
  EXPECT_EQ(TickerSettings.lineY, area.y + area.height - 30 - LineHeight());
}

}  // namespace
