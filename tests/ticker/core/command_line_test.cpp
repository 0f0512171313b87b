#include <gtest/gtest.h>

#include "ticker/core/command_line.h"

TEST(TickerOptions, SwitchesAreFoundWithoutRegardToCase) {
  TickerOptions o = ParseTickerOptions({"-SLAVE", "-AppDir=/Data/Mixed Case", "-fontdir=/f", "-2ndInstance",
                                        "+AutoStart", "-Settings=Mine"});
  EXPECT_TRUE(o.slave);
  EXPECT_TRUE(o.secondInstance);
  EXPECT_TRUE(o.autostart);
  EXPECT_TRUE(o.hasAppDir);
  EXPECT_EQ(o.appDir, "/Data/Mixed Case");  // values keep their case
  EXPECT_EQ(o.fontDir, "/f");
  EXPECT_EQ(o.settingsName, "Mine.dbf");
  EXPECT_FALSE(o.localDir);
}

TEST(TickerOptions, ValuesAndSpecialArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string settings, feed, appDir;
    bool readonly, autostart;
  };
  const Case cases[] = {
      {{"-settings=old.DBF"}, "old.DBF", "", "", false, false},     // an extension present is kept
      {{"-readonly"}, "", "", "", true, false},                       // the other name of slave mode
      {{"-autostart"}, "", "", "", false, true},
      {{"+readonly"}, "", "", "", false, false},                      // "+" only for autostart
      {{"feed://example.org/rss"}, "", "http://example.org/rss", "", false, false},
      {{"-slave", "feed://example.org/rss"}, "", "", "", true, false},  // only as the first argument
      {{"-AppDir=\"/with blank\""}, "", "", "/with blank", false, false},
  };
  for (const Case& c : cases) {
    TickerOptions o = ParseTickerOptions(c.args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(o.settingsName, c.settings);
    EXPECT_EQ(o.feedHandOver, c.feed);
    EXPECT_EQ(o.appDir, c.appDir);
    EXPECT_EQ(o.slave, c.readonly);
    EXPECT_EQ(o.autostart, c.autostart);
  }
}

TEST(TickerOptions, SnapshotSwitches) {
  TickerOptions o = ParseTickerOptions({"-snapshot=/tmp/s.png"});
  EXPECT_EQ(o.snapshotFile, "/tmp/s.png");
  EXPECT_EQ(o.snapshotAfter, 3);
  EXPECT_EQ(ParseTickerOptions({"-snapshotafter=0.5"}).snapshotAfter, 0.5);
  EXPECT_EQ(ParseTickerOptions({"-snapshotafter=never"}).snapshotAfter, 3);
  EXPECT_EQ(ParseTickerOptions({"-snapshotafter=-4"}).snapshotAfter, 3);
}
