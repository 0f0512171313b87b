// The real ticker in network messaging mode and in client mode: the board
// runs on the one-second tick, the presence file lives as long as the
// ticker, the shared feed file is taken at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "program_support.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"

namespace vabrel::test {
namespace {

using NetworkMode = ProgramTest;

size_t Count(const std::string& pattern) { return kivo::core::list_folder(pattern, {}).size(); }

TEST_F(NetworkMode, TheBoardShowsTheFolderAndThePresenceLastsAsLongAsTheTicker) {
  const std::string net = InApp("network");
  std::filesystem::create_directories(net);
  ASSERT_TRUE(kvfile_writetext("msg=Hello from the folder\nsender=Bert\nto=Bert\nto=#all\nexpire=never\n",
                               (net + "/msg_20250101120000000.txt").c_str()));
  WriteSettings([&net] {
    TickerSettings.messageMode = kModeNetwork;
    TickerSettings.networkFolder = net;
    TickerSettings.tickerName = "Desk";
  });
  const pid_t ticker = StartTicker({"-snapshot=" + InApp("s.png"), "-snapshotafter=3"});
  bool announced = false;
  for (double until = Now() + 10; !announced && !Ended(ticker) && Now() < until; Sleep(0.05))
    announced = Count(net + "/user_*_desk.txt") == 1;
  ASSERT_EQ(WaitExit(ticker, 20), 0);
  EXPECT_TRUE(announced);
  EXPECT_EQ(Count(net + "/user_*.txt"), 0u) << "the presence file goes with the ticker";
  EXPECT_EQ(Count(net + "/groupname?.txt"), 5u);
  std::string shown;
  ASSERT_TRUE(kvfile_readtext(shown, InApp("currenttext.txt").c_str()));
  EXPECT_EQ(shown, "Hello from the folder\n");
}

// The folder is written by other people: a message types no keys into the
// user's foreground program and plants no link to a local file.
TEST_F(NetworkMode, AMessageFromTheFolderTypesNoKeysAndLinksNoLocalFile) {
  const std::string net = InApp("network");
  std::filesystem::create_directories(net);
  ASSERT_TRUE(kvfile_writetext("msg=Hello <key5> world see <a href=\"/etc/hostname\">this</a> end\nsender=Bert\n",
                               (net + "/msg_20250101000000000.txt").c_str()));
  WriteSettings([&net] {
    TickerSettings.messageMode = kModeNetwork;
    TickerSettings.networkFolder = net;
    TickerSettings.tickerName = "Desk";
  });
  const pid_t ticker = StartTicker();
  std::string shown;
  for (int i = 0; i < 300 && shown.find("end") == std::string::npos; ++i) {
    Sleep(0.1);
    kvfile_readtext(shown, InApp("messages.txt").c_str());
  }
  kill(ticker, SIGTERM);
  EXPECT_EQ(WaitExit(ticker, 20), 0);
  EXPECT_NE(shown.find("Hello <key5> world see this end"), std::string::npos) << shown;
  for (const std::string& line : LogTexts()) EXPECT_EQ(line.find("URL["), std::string::npos) << line;
}

TEST_F(NetworkMode, AClientTakesTheSharedFeedFileAtStart) {
  const std::string share = InApp("share");
  std::filesystem::create_directories(share);
  ASSERT_TRUE(kvfile_writetext("4\n0\n<rss>\n1,http://example.org/a.xml\nend of file.\n",
                               (share + "/orvalune_networkfeeds").c_str()));
  WriteSettings([&share] {
    TickerSettings.clientMode = 1;
    TickerSettings.shareFolder = share;
  });
  ASSERT_EQ(WaitExit(StartTicker({"-snapshot=" + InApp("s.png"), "-snapshotafter=0.2"}), 20), 0);
  const std::vector<std::string> log = LogTexts();
  EXPECT_EQ(std::count(log.begin(), log.end(), "remote updated"), 1);
  std::string copy;
  ASSERT_TRUE(kvfile_readtext(copy, InApp("rss").c_str()));
  EXPECT_EQ(copy, "1,http://example.org/a.xml\n");
}

}  // namespace
}  // namespace vabrel::test
