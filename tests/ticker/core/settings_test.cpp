#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "ticker/core/settings.h"

TEST(TickerSettings, DefaultsFitTheScreen) {
  for (int screenWidth : {640, 1920, 7680}) {
    SCOPED_TRACE(screenWidth);
    TickerSettingsRecord s;
    s.speed = 17;
    SetDefaultSettings(s, screenWidth);
    EXPECT_EQ(s.speed, TickerSettingsRecord{}.speed) << "everything else back to its default";
    EXPECT_EQ(s.lineWidth, screenWidth) << "the line spans the screen";
    EXPECT_LE(std::abs(2 * s.slideX + s.slideWidth - screenWidth), 1) << "the slide is centred";
    EXPECT_FALSE(s.tickerName.empty());
    EXPECT_NE(s.networkFolder.find("/vabrel_network"), std::string::npos);
    EXPECT_EQ(s.textColor2, s.textColor) << "one text colour, no gradient";
    EXPECT_EQ(s.backgroundColor2, s.backgroundColor);
  }
}

// Whatever a settings table holds (hand-edited, damaged, from another
// program), the record the line is drawn from is within its ranges, and a
// sound record is left as it is.
TEST(TickerSettings, KeepSettingsInRangeTamesAnyRecord) {
  TickerSettingsRecord sound;
  SetDefaultSettings(sound, 1920);
  TickerSettingsRecord kept = sound;
  KeepSettingsInRange(kept);
  EXPECT_EQ(kept.speed, sound.speed);
  EXPECT_EQ(kept.lineWidth, sound.lineWidth);
  EXPECT_EQ(kept.textColor, sound.textColor);
  EXPECT_EQ(kept.dividerColor, sound.dividerColor);
  EXPECT_EQ(kept.messageMode, sound.messageMode);
  EXPECT_EQ(kept.slideX, sound.slideX);

  for (int extreme : {INT_MIN, -1, INT_MAX}) {
    SCOPED_TRACE(extreme);
    TickerSettingsRecord s;
    for (int* field : {&s.speed, &s.lineWidth, &s.lineX, &s.glyphHeight, &s.frameWidth, &s.frameStyle,
                       &s.outlineWidth, &s.shadowX, &s.displayIndex, &s.messageMode, &s.imageMode, &s.slideWidth,
                       &s.slideHeight, &s.dividerImageSize, &s.language, &s.textColor, &s.dividerColor,
                       &s.antialias, &s.fixBottom, &s.checkInterval, &s.maxNews})
      *field = extreme;
    KeepSettingsInRange(s);
    EXPECT_TRUE(s.speed >= 0 && s.speed <= 20);
    EXPECT_TRUE(s.lineWidth >= 0 && s.lineWidth <= 30000);
    EXPECT_TRUE(s.lineX >= -30000 && s.lineX <= 30000);
    EXPECT_TRUE(s.glyphHeight >= 1 && s.glyphHeight <= 2000) << "a line at least one row high";
    EXPECT_TRUE(s.frameWidth >= 0 && s.frameWidth <= 100);
    EXPECT_TRUE(s.frameStyle >= 0 && s.frameStyle <= 3);
    EXPECT_TRUE(s.outlineWidth >= 0 && s.outlineWidth <= 10);
    EXPECT_TRUE(s.shadowX >= -50 && s.shadowX <= 50);
    EXPECT_TRUE(s.displayIndex >= 0 && s.displayIndex <= 63);
    EXPECT_TRUE(s.messageMode >= kModeDirectInput && s.messageMode <= kModeNetwork) << "a mode that exists";
    EXPECT_TRUE(s.imageMode >= 1 && s.imageMode <= 3);
    EXPECT_TRUE(s.slideWidth >= 1 && s.slideHeight >= 1) << "a slide with an area";
    EXPECT_TRUE(s.dividerImageSize >= 5 && s.dividerImageSize <= 100);
    EXPECT_TRUE(s.language == 0 || s.language == 1);
    EXPECT_TRUE(s.textColor >= 0 && s.textColor <= 0xFFFFFF) << "24-bit colours";
    EXPECT_TRUE(s.dividerColor == -1 || (s.dividerColor >= 0 && s.dividerColor <= 0xFFFFFF));
    EXPECT_TRUE(s.antialias == 0 || s.antialias == 1) << "flags are 0 or 1";
    EXPECT_TRUE(s.fixBottom == 0 || s.fixBottom == 1);
    EXPECT_GE(s.checkInterval, 1) << "no busy check loop";
    EXPECT_TRUE(s.maxNews >= 0 && s.maxNews <= 9999);
  }
}

TEST(TickerSettings, TextsAreCutAtTheCellWidth) {
  std::string text(300, 'x');
  ClipSettingsText(text);
  EXPECT_EQ(text.size(), 250u);
}
