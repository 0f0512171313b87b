// The board's schedule on the one-second tick.
#include <gtest/gtest.h>

#include <filesystem>

#include "board_fixture.h"
#include "toolkit/core/services/services.h"

namespace {

namespace fs = std::filesystem;
using network_test::At;

class Schedule : public network_test::BoardTest {
 protected:
  std::string Presence() const { return InNet(PresenceFileName(kvcomputername(), kvusername(), "Anna")); }
  std::string Shown() const { return Data(kCurrentTextFile); }
  // Runs `seconds` ticks and forgets what the first ones wrote.
  // Each tick's poll is waited for and taken at once, as if the poll thread
  // were quicker than a second.
  void Tick(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      PollNetworkBoard(At(12, 0));
      FinishBoardWork(10);
    }
  }
  void Forget() {
    fs::remove(Presence());
    fs::remove(Shown());
    NetworkBoard.usersChanged = false;
  }
};

TEST_F(Schedule, TheFirstTickDoesEverythingThenEachTaskKeepsItsInterval) {
  Write(InNet("groupname2.txt"), "Sales\n");
  Write(InNet("user_bert.txt"), "user=Bert\nexpire=" + std::to_string(MinuteStampOf(At(13, 0))) + "\n");
  Tick(1);
  EXPECT_TRUE(NetworkBoard.groupNamesRead);
  EXPECT_EQ(GroupNamesRead[1], "Sales");
  EXPECT_TRUE(fs::exists(Shown()));
  EXPECT_TRUE(fs::exists(Presence()));
  EXPECT_TRUE(NetworkBoard.usersChanged);
  EXPECT_TRUE(TickerState.main.downloadRequest) << "the line picks up the new text";

  Forget();
  Tick(9);
  EXPECT_FALSE(fs::exists(Shown()));
  Tick(1);
  EXPECT_TRUE(fs::exists(Shown())) << "messages every ten seconds";
  EXPECT_FALSE(fs::exists(Presence()));
  Tick(49);
  EXPECT_FALSE(fs::exists(Presence()));
  Tick(1);
  EXPECT_TRUE(fs::exists(Presence())) << "presence every minute";
}

TEST_F(Schedule, ASendOrANameChangeIsServedAtTheNextTick) {
  Tick(1);
  Forget();
  ASSERT_TRUE(SendNetworkMessage("now", At(12, 0)));
  TickerState.line.newTextReady = true;
  Tick(1);
  EXPECT_EQ(Read(Shown()), "now\n");
  EXPECT_TRUE(NetworkBoard.messagesChanged);
  EXPECT_FALSE(TickerState.line.newTextReady);

  Write(InNet("user_bert.txt"), "user=Bert\nexpire=" + std::to_string(MinuteStampOf(At(13, 0))) + "\n");
  NetworkBoard.usersNow = true;
  Tick(1);
  EXPECT_TRUE(fs::exists(Presence()));
  EXPECT_TRUE(NetworkBoard.usersChanged);
}

TEST_F(Schedule, OutsideNetworkModeTheBoardRests) {
  TickerSettings.messageMode = kModeFeeds;
  Tick(61);
  EXPECT_TRUE(NetFiles("*").empty());
  EXPECT_FALSE(fs::exists(Shown()));
}

}  // namespace
