#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_support.h"
#include "ticker/core/command_line.h"
#include "ticker/control/example_style.h"
#include "ticker/core/folders.h"
#include "ticker/control/quick_style.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "toolkit/core/environment/environment.h"

namespace {

class QuickStyle : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    setenv("VABREL_DATA_DIR", data_.path().c_str(), 1);
    ResolveFolders(ParseTickerOptions({"-AppDir=" + app_.path()}));
    TickerSettings = TickerSettingsRecord{};
    TickerState.main.mainLoopStarted = false;
    TickerState.line.scrollSuspended = false;
    TickerState.handOver.textEnd = false;
  }
  void TearDown() override {
    unsetenv("VABREL_DATA_DIR");
    HeadlessTest::TearDown();
  }
  kivo::test::TempDir app_, data_;
};

TEST_F(QuickStyle, OutlineAndShadowValuesAreDarkeningsOrColours) {
  struct Case {
    QuickPlacement placement;
    int outline, shadowOn, shadow;
    int outlineFixed, outlineColor, shadowFixed, shadowColor, shadowX;
  };
  const Case cases[] = {
      {QuickPlacement::docked, 250, 0, 100, 0, 0xFF0000, 0, 0x4040F0, 0},
      {QuickPlacement::docked, 260, 1, 261, 0, 0xFF0000, 1, 261, 3},
      {QuickPlacement::screenBottom, 0x00FFEE, 1, 0x102030, 1, 0x00FFEE, 1, 0x102030, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outline);
    TickerSettings.logoMode = 2;
    TickerSettings.start2ndLine = 1;
    TickerSettings.stayOnDesktop = 1;
    ApplyQuickStyle({.placement = c.placement,
                     .textColor = 1,
                     .textColor2 = 2,
                     .backgroundColor = 3,
                     .backgroundColor2 = 4,
                     .font = "Serif,points=20",
                     .yOffset = 5,
                     .speed = 6,
                     .frameWidth = 7,
                     .frameColor = 8,
                     .frameStyle = 2,
                     .outlineWidth = 9,
                     .outlineValue = c.outline,
                     .shadowOn = c.shadowOn != 0,
                     .shadowX = 3,
                     .shadowY = 4,
                     .shadowValue = c.shadow});
    const TickerSettingsRecord& s = TickerSettings;
    EXPECT_EQ(s.outlineColorFixed, c.outlineFixed);
    EXPECT_EQ(s.outlineColor, c.outlineColor);
    EXPECT_EQ(s.shadowColorFixed, c.shadowFixed);
    EXPECT_EQ(s.shadowColor, c.shadowColor);
    EXPECT_EQ(s.shadowX, c.shadowX);
    EXPECT_EQ(s.shadowY, c.shadowOn ? 4 : 0);
    EXPECT_EQ(s.logoMode, 0);
    EXPECT_EQ(s.start2ndLine, 0);
    EXPECT_EQ(s.stayOnDesktop, 0);
    EXPECT_EQ(s.alwaysOnTop, 1);
    EXPECT_EQ(s.textModeTab, 1);
    EXPECT_EQ(s.imageMode, 1);
    EXPECT_EQ(s.fontSpec, "Serif,points=20");
    EXPECT_EQ(s.textColor2, 2);
    EXPECT_EQ(s.backgroundColor2, 4);
    EXPECT_EQ(s.yOffset, 5);
    EXPECT_EQ(s.speed, 6);
    EXPECT_EQ(s.frameWidth, 7);
    EXPECT_EQ(s.frameColor, 8);
    EXPECT_EQ(s.frameStyle, 2);
    EXPECT_EQ(s.outlineWidth, 9);
    EXPECT_TRUE(TickerState.line.scrollSuspended);
    EXPECT_TRUE(TickerState.handOver.textEnd);
  }
}

TEST_F(QuickStyle, PlacementDockedReservesScreenBottomSpansTheScreen) {
  QuickStyleRecord style = {.textColor = 1, .textColor2 = 1, .font = "Arial,points=24,bold", .yOffset = 4,
                           .speed = 3, .frameWidth = 2, .frameColor = 1, .frameStyle = 1, .outlineWidth = 1,
                           .outlineValue = 250, .shadowValue = 100};
  ApplyQuickStyle(style);
  EXPECT_EQ(TickerSettings.fixBottom, 1);
  EXPECT_EQ(TickerSettings.resizeDesktop, 1);

  TickerSettings.lineX = 40;
  style.placement = QuickPlacement::screenBottom;
  style.shadowOn = true;
  style.shadowY = -5;
  ApplyQuickStyle(style);
  EXPECT_EQ(TickerSettings.fixBottom, 0);
  EXPECT_EQ(TickerSettings.resizeDesktop, 0);
  EXPECT_EQ(TickerSettings.lineX, 0);
  EXPECT_EQ(TickerSettings.lineWidth, kvsetting("screenxs"));
  // glyphs 25 + shadow 5 + offsets 2 x 4 + frame 2 x 2
  EXPECT_EQ(TickerSettings.lineY, kvsetting("screenys") - 42);
}

TEST_F(QuickStyle, AnExampleStyleSavedIsLoadedBack) {
  kvfile_writetext("", data_.file(kAuthoringMarker).c_str());
  TickerSettingsRecord& s = TickerSettings;
  s.textColor = 0x102030, s.textColor2 = 0x405060, s.backgroundColor = 0x010203, s.backgroundColor2 = 0x040506;
  s.outlineWidth = 2, s.outlineColor = 0x00FF00, s.shadowX = 2, s.shadowY = 3, s.shadowColorFixed = 1;
  s.shadowColor = 0x2000FF, s.fontSpec = "Mono,points=18", s.yOffset = 7, s.frameWidth = 1, s.frameStyle = 2;
  s.frameColor = 0xABCDEF, s.speed = 5, s.antialias = 0;
  ASSERT_TRUE(SaveExampleStyle());
  EXPECT_TRUE(kvfile_exists(data_.file("example0001.cfg").c_str()));
  EXPECT_TRUE(kvfile_exists(data_.file("example0001.pcx").c_str()));
  const TickerSettingsRecord authored = s;

  s = TickerSettingsRecord{};
  TickerState.main.reloadAtOnce = false;
  ASSERT_TRUE(LoadExampleStyle(1));
  EXPECT_EQ(s.textColor, authored.textColor);
  EXPECT_EQ(s.textColor2, authored.textColor2);
  EXPECT_EQ(s.backgroundColor, authored.backgroundColor);
  EXPECT_EQ(s.backgroundColor2, authored.backgroundColor2);
  EXPECT_EQ(s.fontSpec, authored.fontSpec);
  EXPECT_EQ(s.yOffset, 7);
  EXPECT_EQ(s.frameWidth, 1);
  EXPECT_EQ(s.frameStyle, 2);
  EXPECT_EQ(s.frameColor, 0xABCDEF);
  EXPECT_EQ(s.speed, 5);
  EXPECT_EQ(s.outlineWidth, 2);
  EXPECT_EQ(s.outlineColor, 0x00FF00);  // the outline colour is the outline value
  EXPECT_EQ(s.outlineColorFixed, 1);
  EXPECT_EQ(s.shadowX, 2);
  EXPECT_EQ(s.shadowY, 3);
  EXPECT_EQ(s.shadowColor, 0x2000FF);  // the effective shadow colour
  EXPECT_EQ(s.antialias, 0);           // authored without antialiasing
  EXPECT_EQ(s.dividerOn, 1);
  EXPECT_EQ(s.messageMode, kModeFeeds);
  EXPECT_EQ(s.imageMode, 2) << "the list of sources applied as a text source";
  EXPECT_TRUE(TickerState.main.reloadAtOnce);
  EXPECT_EQ(s.fixBottom, 1);
  EXPECT_FALSE(TickerState.line.scrollSuspended);

  ASSERT_TRUE(SaveExampleStyle());  // the next free number
  EXPECT_TRUE(kvfile_exists(data_.file("example0002.cfg").c_str()));
  ASSERT_TRUE(LoadExampleStyle(1));
  ApplyQuickStyle({.textColor = 1, .textColor2 = 1, .font = "A", .yOffset = 1, .speed = 1, .frameWidth = 1,
                   .frameColor = 1, .frameStyle = 1, .outlineWidth = 1, .outlineValue = 1, .shadowValue = 1});
  EXPECT_EQ(s.antialias, 1);  // antialiasing off holds for one style only
}

TEST_F(QuickStyle, ExampleFilesThatAreNoExamplesChangeNothing) {
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "1\n";
  const std::string files[] = {"", twenty, std::string(70000, '\n'), std::string(5000, '\x01')};
  for (const std::string& content : files) {
    kvfile_write(content.data(), data_.file(ExampleStyleName(3)).c_str(), content.size());
    TickerSettings = TickerSettingsRecord{};
    EXPECT_FALSE(LoadExampleStyle(3)) << content.size();
    EXPECT_TRUE(TickerSettings == TickerSettingsRecord{});
  }
  EXPECT_FALSE(LoadExampleStyle(4));  // missing
  EXPECT_FALSE(SaveExampleStyle());   // no authoring environment
}

TEST_F(QuickStyle, AnExampleWithWildNumbersStaysInRange) {
  std::string text;
  for (int i = 1; i <= 21; ++i) {
    if (i == 15) text.append(400, 'F');
    else text += "-99999999999999";
    text += "\r\n";
  }
  kvfile_writetext(text, data_.file(ExampleStyleName(5)).c_str());
  ASSERT_TRUE(LoadExampleStyle(5));
  EXPECT_EQ(TickerSettings.fontSpec.size(), 250u);
  EXPECT_EQ(TickerSettings.speed, 0);
  EXPECT_EQ(TickerSettings.yOffset, 0);
  EXPECT_EQ(TickerSettings.frameStyle, 0);
  EXPECT_EQ(TickerSettings.textColor & ~0xFFFFFF, 0);
}

}  // namespace

namespace {

TEST_F(QuickStyle, EveryShippedExampleLoads) {
  setenv("VABREL_DATA_DIR", kivo::test::source_path("data").c_str(), 1);
  ResolveFolders(ParseTickerOptions({"-AppDir=" + app_.path()}));
  int count = 0;
  for (int number = 1; kvfile_exists(InDataDir(ExampleStyleName(number)).c_str()); ++number, ++count) {
    SCOPED_TRACE(number);
    TickerSettings = TickerSettingsRecord{};
    EXPECT_TRUE(LoadExampleStyle(number));
    EXPECT_FALSE(TickerSettings.fontSpec.empty());
    EXPECT_NE(TickerSettings.textColor, TickerSettings.backgroundColor);
  }
  EXPECT_GE(count, 1);
}

}  // namespace
