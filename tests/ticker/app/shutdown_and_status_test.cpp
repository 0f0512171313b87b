#include <gtest/gtest.h>

#include "ticker/control/shutdown.h"
#include "ticker/core/state.h"
#include "ticker/core/status.h"
#include "ticker/app/sync_supervision.h"

namespace {

TEST(RestartArguments, KeepTheFoldersAndModeButNotTheOneTimeSwitches) {
  const std::vector<std::string> given = {"feed://example.org/rss", "-AppDir=/a b", "-autostart", "-Snapshot=x.png",
                                          "-snapshotafter=1", "-slave", "+autostart", "-2ndinstance",
                                          "-FontDir=/f", "-settings=other"};
  const std::vector<std::string> kept = {"-AppDir=/a b", "-slave", "-2ndinstance", "-FontDir=/f", "-settings=other"};
  EXPECT_EQ(RestartArguments(given), kept);
  EXPECT_EQ(RestartArguments({"-localdir", "feed://late"}), (std::vector<std::string>{"-localdir", "feed://late"}));
}

TEST(SyncSupervision, RestartsAfterMoreThanFiveStillSeconds) {
  TickerState.main.frameClockRunning = false;
  for (int second = 0; second < 10; ++second) EXPECT_FALSE(SyncCheckFails());  // no frame clock, no check

  TickerState.main.frameClockRunning = true;
  TickerState.frame.refreshCount = 100;
  EXPECT_FALSE(SyncCheckFails());  // counted since the last look
  for (int second = 1; second <= 5; ++second) EXPECT_FALSE(SyncCheckFails()) << second;
  TickerState.frame.refreshCount += 60;  // one good second starts the count again
  EXPECT_FALSE(SyncCheckFails());
  for (int second = 1; second <= 5; ++second) EXPECT_FALSE(SyncCheckFails()) << second;
  EXPECT_TRUE(SyncCheckFails());
  TickerState.main.frameClockRunning = false;
  EXPECT_FALSE(SyncCheckFails());
  EXPECT_EQ(TickerState.main.syncErrorCount, 0);
}

std::vector<std::string> shown;
void Record(const std::string& text) { shown.push_back(text); }

TEST(ShowStatus, ShowsForFiveSecondsWhileTheSettingsWindowIsOpen) {
  shown.clear();
  SetStatusBarOutput(Record);
  TickerState.main.settingsOpen = false;
  ShowStatus("closed %d", 1);
  EXPECT_TRUE(shown.empty());

  TickerState.main.settingsOpen = true;
  ShowStatus("source %s", "feeds.txt");
  ASSERT_EQ(shown, (std::vector<std::string>{"source feeds.txt"}));
  for (int tick = 1; tick < kStatusTicks; ++tick) CountDownStatus();
  EXPECT_EQ(shown.size(), 1u);
  CountDownStatus();  // five seconds of 200 ms ticks
  EXPECT_EQ(shown.back(), "");
  CountDownStatus();
  EXPECT_EQ(shown.size(), 2u);

  ShowStatus("%s", std::string(3000, 'x').c_str());
  EXPECT_EQ(shown.back().size(), kStatusTextMax);
  SetStatusBarOutput(nullptr);
  TickerState.main.settingsOpen = false;
}

}  // namespace
