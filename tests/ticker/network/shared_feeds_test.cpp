// The shared feed file: its format, and a client that takes each version
// once, retries an incomplete file and shows the next text at once on request.
#include <gtest/gtest.h>

#include <filesystem>

#include "board_fixture.h"
#include "ticker/core/cross_calls.h"

namespace {

namespace fs = std::filesystem;

std::string FeedFile(int version, int update, const std::string& feeds, bool complete = true) {
  std::string file = std::to_string(version);
  file += "\r\n";
  file += std::to_string(update);
  file += "\nfeedcolor=ff8000\n<rss>\n";
  file += feeds;
  if (complete) file += "end of file.\n";
  return file;
}

class SharedFeedClient : public network_test::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    TickerSettings.clientMode = 1;
    TickerSettings.shareFolder = net();
  }
  std::string Shared() const { return InNet(kSharedFeedFile); }
  std::string Copy() const { return Read(Data(kSharedFeedCopy)); }
  size_t Count(const std::string& text) const {
    size_t n = 0;
    const std::string log = Log();
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
};

TEST(SharedFeedFile, Fields) {
  const struct {
    const char* content;
    long long version;
    long long update;
    bool complete;
    const char* section;
    int colour;
  } cases[] = {
      {"12\n1\nfeedcolor=00FF00\n<rss>\n1,a\n0,b\nend of file.", 12, 1, true, "1,a\n0,b\n", 0x00FF00},
      {"7\n0\nfeedcolor=normal\n<rss>\r\n1,a\nend of file.\ntrailing", 7, 0, true, "1,a\n", -1},
      {"7\n0\n<rss>\n1,a\n", 7, 0, false, "", -1},
      {"7\n0\nfeedcolor=zz\nend of file.", 7, 0, true, "", -1},
      {"x\n\n<rss>end of file.", 0, 0, true, "", -1},
      {"", 0, 0, false, "", -1},
  };
  for (const auto& c : cases) {
    const SharedFeedFile file = ParseSharedFeedFile(c.content);
    EXPECT_EQ(file.version, c.version) << c.content;
    EXPECT_EQ(file.updateFlag, c.update) << c.content;
    EXPECT_EQ(file.complete, c.complete) << c.content;
    EXPECT_EQ(file.feedSection, c.section) << c.content;
    EXPECT_EQ(file.feedColour, c.colour) << c.content;
  }
}

TEST_F(SharedFeedClient, ANewVersionIsTakenOnceAndTheSameVersionIgnored) {
  PollSharedFeeds();
  EXPECT_EQ(Log(), "") << "no file: nothing happens";

  Write(Shared(), FeedFile(3, 0, "1,http://example.org/a.xml\n"));
  PollSharedFeeds();
  EXPECT_EQ(Copy(), "1,http://example.org/a.xml\n");
  EXPECT_EQ(SharedFeeds.feedColour, 0xff8000);
  EXPECT_FALSE(TickerState.handOver.textEnd);

  Write(Shared(), FeedFile(3, 1, "1,http://example.org/changed.xml\n"));
  PollSharedFeeds();
  EXPECT_EQ(Copy(), "1,http://example.org/a.xml\n") << "same version, whatever else changed";
  EXPECT_EQ(Count("remote updated"), 1u);

  Write(Shared(), FeedFile(4, 0, "1,http://example.org/b.xml\n"));
  PollSharedFeeds();
  EXPECT_EQ(Copy(), "1,http://example.org/b.xml\n");
  EXPECT_EQ(Count("remote updated"), 2u);
}

TEST_F(SharedFeedClient, AnIncompleteFileIsReadAgainUntilItsEndMarkerIsThere) {
  Write(Shared(), FeedFile(5, 0, "1,half\n", false));
  PollSharedFeeds();
  PollSharedFeeds();
  EXPECT_EQ(Count("file not ok!"), 2u);
  EXPECT_FALSE(fs::exists(Data(kSharedFeedCopy)));
  Write(Shared(), FeedFile(5, 0, "1,whole\n"));
  PollSharedFeeds();
  EXPECT_EQ(Copy(), "1,whole\n");
  EXPECT_EQ(Count("file not ok!"), 2u);
}

TEST_F(SharedFeedClient, TheUpdateFlagShowsTheNextTextAtOnceEvenFromTheTray) {
  // The desktop placement brings the line back; here the request is counted.
  static int linesAsked;
  linesAsked = 0;
  const CrossCallsRecord saved = CrossCalls;
  CrossCalls.showLineFromTray = [] { ++linesAsked; };
  TickerState.handOver.textEnd = false;
  TickerState.line.inTray = true;
  Write(Shared(), FeedFile(9, 1, "1,a\n"));
  PollSharedFeeds();
  EXPECT_TRUE(TickerState.handOver.textEnd);
  EXPECT_EQ(linesAsked, 1) << "the line is asked back to the screen";
  EXPECT_EQ(Count("update at once!"), 1u);
  EXPECT_FALSE(TickerState.main.settingsOpen) << "the window the user works in stays in front";

  // A new version without the flag leaves a hidden line hidden.
  TickerState.handOver.textEnd = false;
  Write(Shared(), FeedFile(10, 0, "1,b\n"));
  PollSharedFeeds();
  EXPECT_FALSE(TickerState.handOver.textEnd);
  EXPECT_EQ(linesAsked, 1);
  EXPECT_EQ(Copy(), "1,b\n");
  TickerState.line.inTray = false;
  CrossCalls = saved;
}

TEST_F(SharedFeedClient, TheShareFolderIsFoundFromTheProgramFolderWhenRelative) {
  TickerSettings.shareFolder = "";
  EXPECT_EQ(SharedFeedPath(), BinDir() + "/./orvalune_networkfeeds");
  TickerSettings.shareFolder = "\\\\server\\share\\";
  EXPECT_EQ(SharedFeedPath(), "//server/share/orvalune_networkfeeds");
  TickerSettings.shareFolder = "shared";
  EXPECT_EQ(SharedFeedPath(), BinDir() + "/shared/orvalune_networkfeeds");
}

}  // namespace
