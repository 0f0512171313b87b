// Presence files: the name rule, writing and renewing this ticker's file,
// and the user poll that removes expired announcements of any ticker.
#include <gtest/gtest.h>

#include <filesystem>

#include "board_fixture.h"
#include "toolkit/core/services/services.h"

namespace {

namespace fs = std::filesystem;
using network_test::At;

class Presence : public network_test::BoardTest {
 protected:
  std::string OwnFile() const {
    return InNet(PresenceFileName(kvcomputername(), kvusername(), TickerSettings.tickerName));
  }
};

TEST(PresenceFileName, LowersAndReplacesEverythingButLettersAndDigits) {
  // "Büro PC" as the settings hold it: the umlaut is one byte of code page 1252.
  EXPECT_EQ(PresenceFileName("PC-01", "Anna", "B\xFCro PC"), "user_pc_01_anna_b_ro_pc.txt");
  EXPECT_EQ(PresenceFileName("../x", "a/b", "c\\d"), "user____x_a_b_c_d.txt")
      << "no part can leave the folder";
  EXPECT_EQ(PresenceFileName(std::string(300, 'h'), "u", "t").size(), 5u + 200u + 4u);
}

TEST_F(Presence, WritingRenewsTheFileAndANameChangeRemovesTheOldOne) {
  ASSERT_TRUE(WritePresence(At(10, 0, 50)));
  const std::string first = OwnFile();
  EXPECT_EQ(Read(first),
            "user=Anna\nexpire=" + std::to_string(MinuteStampOf(At(10, 3))) + " 17.03.2025 10:00 +3\n");
  ASSERT_TRUE(WritePresence(At(10, 1)));
  EXPECT_NE(Read(first).find(std::to_string(MinuteStampOf(At(10, 4)))), std::string::npos);
  EXPECT_EQ(NetFiles("user_*").size(), 1u);

  TickerSettings.tickerName = "Anna (Laptop)";
  ASSERT_TRUE(WritePresence(At(10, 2)));
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(OwnFile()));
  RemovePresence();
  EXPECT_TRUE(NetFiles("user_*").empty());

  TickerSettings.networkFolder = net() + "/missing";
  EXPECT_FALSE(WritePresence(At(10, 3)));
  EXPECT_NE(Log().find("error generating " + net() + "/missing/user_"), std::string::npos);
}

TEST_F(Presence, AUserPollListsCurrentTickersAndRemovesExpiredOnes) {
  const std::string now = std::to_string(MinuteStampOf(At(10, 0)));
  const std::string past = std::to_string(MinuteStampOf(At(9, 59)));
  const std::string later = std::to_string(MinuteStampOf(At(11, 0)));
  Write(InNet("user_a.txt"),
        "user=  Bert  \nexpire=" + now + " 17.03.2025 09:57 +3\n");  // expires now: still listed
  Write(InNet("user_b.txt"), "user=Carl\r\nexpire=" + past + "\n");
  Write(InNet("user_c.txt"), "user=Dora\n");  // no expiry counts as expired long ago
  Write(InNet("user_d.txt"), "user=   \nexpire=" + now + "\n");
  Write(InNet("user_e.txt"), "expire=" + later + "\nuser=" + std::string(150, 'E') + "\n");
  fs::create_directory(InNet("user_f.txt"));
  fs::create_symlink(InNet("user_a.txt"), InNet("user_g.txt"));

  EXPECT_TRUE(PollUsers(At(10, 0, 59)));
  EXPECT_EQ(NetworkUsers.names, (std::vector<std::string>{"Bert", std::string(99, 'E')}));
  EXPECT_FALSE(fs::exists(InNet("user_b.txt")));
  EXPECT_FALSE(fs::exists(InNet("user_c.txt")));
  EXPECT_TRUE(fs::exists(InNet("user_d.txt")));
  EXPECT_NE(Log().find("user expired: " + InNet("user_b.txt")), std::string::npos);
  EXPECT_FALSE(PollUsers(At(10, 0, 59)));

  EXPECT_TRUE(PollUsers(At(10, 1)));
  EXPECT_EQ(NetworkUsers.names, std::vector<std::string>{std::string(99, 'E')});
  EXPECT_FALSE(fs::exists(InNet("user_a.txt")));
}

TEST_F(Presence, AnotherTickersExpiredAnnouncementIsRemovedByThisOne) {
  // Two tickers on one folder: the first stops without cleaning up.
  TickerSettings.tickerName = "Gone";
  ASSERT_TRUE(WritePresence(At(10, 0)));
  NetworkUsers = {};
  TickerSettings.tickerName = "Anna";
  ASSERT_TRUE(WritePresence(At(10, 3)));
  PollUsers(At(10, 3));
  EXPECT_EQ(NetworkUsers.names, (std::vector<std::string>{"Anna", "Gone"}));
  PollUsers(At(10, 4));
  EXPECT_EQ(NetworkUsers.names, std::vector<std::string>{"Anna"});
  EXPECT_EQ(NetFiles("user_*").size(), 1u);
}

TEST_F(Presence, AtMostAThousandUsersAreListed) {
  const std::string expiry = "\nexpire=" + std::to_string(MinuteStampOf(At(11, 0))) + "\n";
  for (int i = 0; i < 1005; ++i)
    Write(InNet(kivo::core::format("user_%04d.txt", i)), kivo::core::format("user=u%d", i) + expiry);
  PollUsers(At(10, 0));
  EXPECT_EQ(NetworkUsers.names.size(), kMaxUsers);
}

}  // namespace
