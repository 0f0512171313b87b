#include <gtest/gtest.h>

#include "ticker/core/settings.h"

TEST(TickerSettings, MachineDependentDefaults) {
  TickerSettingsRecord s;
  s.speed = 17;
  SetDefaultSettings(s, 1920);
  EXPECT_EQ(s.speed, 3);  // everything else back to its default
  EXPECT_EQ(s.lineWidth, 1920);
  EXPECT_EQ(s.slideX, 710);
  EXPECT_FALSE(s.tickerName.empty());
  EXPECT_NE(s.networkFolder.find("/vabrel_network"), std::string::npos);
  EXPECT_EQ(s.textColor2, s.textColor);
  EXPECT_EQ(s.backgroundColor2, s.backgroundColor);
}

TEST(TickerSettings, TextsAreCutAtTheCellWidth) {
  std::string text(300, 'x');
  ClipSettingsText(text);
  EXPECT_EQ(text.size(), 250u);
}
