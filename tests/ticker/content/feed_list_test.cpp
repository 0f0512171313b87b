// The feed list: reading and writing "feeds.txt", the default list, the
// rotation, learnt titles, the feeds page's operations, the feed search,
// OPML import and export.
#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/feed_list.h"
#include "ticker/content/feed_opml.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"

namespace {

using content_test::Slurp;

class FeedListTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path()}));
    FeedList = {};
    TickerSettings.language = 0;
  }
  void WriteList(const std::string& text) { kvfile_writetext(text, dir.file(kFeedListFile).c_str()); }
  std::string List() { return Slurp(dir.file(kFeedListFile)); }

  kivo::test::TempDir dir;
};

TEST_F(FeedListTest, RotationTakesActiveLinesInOrderAndStartsAgain) {
  WriteList("0,https://a.example/rss\n1,https://b.example/rss [B]\n1,https://c.example/rss\n");
  std::vector<std::string> got;
  for (int i = 0; i < 4; ++i) got.push_back(NextFeed());
  EXPECT_EQ(got, (std::vector<std::string>{"https://b.example/rss", "https://c.example/rss", "https://b.example/rss",
                                           "https://c.example/rss"}));
  FeedList.feedIndex = 17;
  EXPECT_EQ(NextFeed(), "https://b.example/rss") << "beyond the last line the walk starts at line 0";
  EXPECT_EQ(FeedList.feedIndex, 2);

  WriteList("0,https://a.example/rss\n");
  EXPECT_EQ(NextFeed(), "");
}

TEST_F(FeedListTest, ReadsEveryEntryLineAndKeepsThoseAfterALineWithoutAComma) {
  WriteList(
      "12,https://one.example/rss [One]\r\n"
      "a note the user wrote\n"
      "0,/home/user/news.txt\n"
      "\n"
      "https://typed.example/feed.xml\n"
      "1,https://four.example/rss?a=1,2\n");
  const std::vector<FeedEntry> expected = {{"https://one.example/rss [One]", true},
                                           {"/home/user/news.txt", false},
                                           {"https://typed.example/feed.xml", true},
                                           {"https://four.example/rss?a=1,2", true}};
  EXPECT_EQ(LoadFeedList(), expected);
  EXPECT_EQ(FeedSource(expected[0].text), "https://one.example/rss");
  EXPECT_EQ(FeedTitle(expected[0].text), "One");
  EXPECT_EQ(FeedPositionOf("https://typed.example/feed.xml"), 3);

  ASSERT_TRUE(SaveFeedList(LoadFeedList()));
  EXPECT_EQ(List(),
            "1,https://one.example/rss [One]\n0,/home/user/news.txt\n1,https://typed.example/feed.xml\n"
            "1,https://four.example/rss?a=1,2\n");
}

TEST_F(FeedListTest, AMissingListBecomesTheDefaultListOfTheLanguage) {
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    std::remove(dir.file(kFeedListFile).c_str());
    TickerSettings.language = language;
    FeedList.feedIndex = 0;
    EXPECT_EQ(NextFeed(), InDataDir(language == 1 ? kGreetingFeedGerman : kGreetingFeedEnglish));
    const std::vector<FeedEntry> entries = LoadFeedList();
    ASSERT_EQ(entries.size(), language == 1 ? 11u : 10u) << "the greeting feed, then nine or ten news feeds";
    for (size_t i = 1; i < entries.size(); ++i) {
      EXPECT_TRUE(entries[i].active);
      EXPECT_EQ(entries[i].text.rfind("https://", 0), 0u) << entries[i].text;
      EXPECT_FALSE(FeedTitle(entries[i].text).empty());
    }
  }
  // Deleting the only entry leaves an empty list, not the default one.
  WriteList("1,https://only.example/rss\n");
  DeleteFeed(0);
  EXPECT_EQ(List(), "");
  EXPECT_EQ(NextFeed(), "");
}

TEST_F(FeedListTest, TheShippedGreetingFeedsAreFeeds) {
  for (const char* name : {kGreetingFeedEnglish, kGreetingFeedGerman}) {
    const std::string feed = Slurp(kivo::test::source_path(std::string("data/") + name));
    EXPECT_NE(feed.find("<rss version=\"2.0\">"), std::string::npos) << name;
    EXPECT_NE(feed.find("F1"), std::string::npos) << name << " tells how to reach the settings";
  }
}

TEST_F(FeedListTest, LearntTitlesAreSavedWithTheirSourcesAndReadBackWithout) {
  WriteList("1,https://titled.example/rss\n0,https://other.example/rss [Kept]\n");
  SetSourceTitle("https://titled.example/rss", "Titled [news]\nline");
  EXPECT_TRUE(FeedList.titlesChanged);
  EXPECT_EQ(SourceTitleOf("https://titled.example/rss"), "Titled _news__line");
  FeedList.titlesChanged = false;
  SetSourceTitle("https://titled.example/rss", "Titled [news]\nline");
  EXPECT_FALSE(FeedList.titlesChanged) << "the same title again changes nothing";
  SetSourceTitle("https://titled.example/rss", std::string(300, 'x'));
  EXPECT_TRUE(FeedList.titlesChanged);
  EXPECT_EQ(SourceTitleOf("https://titled.example/rss").size(), kSourceTitleMax);
  SetSourceTitle("https://titled.example/rss", "Titled");

  SaveFeedList(LoadFeedList());
  EXPECT_EQ(List(), "1,https://titled.example/rss [Titled]\n0,https://other.example/rss [Kept]\n");
  EXPECT_EQ(NextFeed(), "https://titled.example/rss");
}

TEST_F(FeedListTest, PageOperationsMoveDeleteReadAndAdd) {
  WriteList("1,https://a.example/rss\n0,https://b.example/rss\n1,https://c.example/rss\n");
  EXPECT_EQ(MoveFeed(0, -1), 0);
  EXPECT_EQ(MoveFeed(2, +1), 2);
  EXPECT_EQ(List(), "1,https://a.example/rss\n0,https://b.example/rss\n1,https://c.example/rss\n");
  EXPECT_EQ(MoveFeed(1, -1), 0);
  EXPECT_EQ(List(), "0,https://b.example/rss\n1,https://a.example/rss\n1,https://c.example/rss\n");

  ReadFeedNow(0);
  EXPECT_EQ(FeedList.feedIndex, 0);
  EXPECT_EQ(List(), "1,https://b.example/rss\n1,https://a.example/rss\n1,https://c.example/rss\n");
  EXPECT_EQ(NextFeed(), "https://b.example/rss");

  DeleteFeed(1);
  EXPECT_EQ(List(), "1,https://b.example/rss\n1,https://c.example/rss\n");

  // The clipboard may hold several lines: only the first is a source.
  EXPECT_EQ(AddFeedSource("  https://new.example/rss \nrm -rf /\n"), 2);
  EXPECT_EQ(AddFeedSource(" \n"), -1);
  EXPECT_EQ(List(), "1,https://b.example/rss\n1,https://c.example/rss\n1,https://new.example/rss\n");
  EXPECT_EQ(NextFeed(), "https://new.example/rss") << "a new source is fetched next";
}

TEST_F(FeedListTest, SearchAddressSendsTheWordsAsUtf8) {
  EXPECT_EQ(FeedSearchAddress("Gr\xFCne W\xE4rme", 0), "https://www.google.com/search?q=rss+feed+Gr%C3%BCne+W%C3%A4rme");
  EXPECT_EQ(FeedSearchAddress("a&b #1", 1), "https://www.google.de/search?q=rss+feed+a%26b+%231");
}

TEST_F(FeedListTest, OpmlImportTakesNewWebAndFileFeeds) {
  WriteList("1,https://have.example/rss [Have]\n");
  const std::string opml =
      "<?xml version=\"1.0\"?>\n<opml version=\"1.0\"><head><title>Mine</title></head><body>\n"
      "<outline text=\"News\">\n"
      "  <outline text=\"Web &amp; more\" type=\"rss\" xmlUrl=\"https://web.example/rss?a=1&amp;b=2\"/>\n"
      "  <outline title='Single [quoted]' xmlUrl='http://single.example/feed'/>\n"
      "  <outline text=\"Again\" xmlUrl=\"https://have.example/rss\"/>\n"
      "  <outline text=\"Twice\" xmlUrl=\"https://web.example/rss?a=1&amp;b=2\"/>\n"
      "</outline>\n"
      "<outline text=\"Ftp\" xmlUrl=\"ftp://ftp.example/rss\"/>\n"
      "<outline text=\"Script\" xmlUrl=\"javascript:alert(1)\"/>\n"
      "<outline text=\"Local\" xmlUrl=\"file:///home/user/My%20Feeds/f.xml\"/>\n"
      "<outline text=\"Gr\xC3\xBC\xC3\x9F" "e\" xmlUrl=\"https://umlaut.example/rss\"/>\n"
      "</body></opml>\n";
  kvfile_writetext(opml, dir.file("import.opml").c_str());
  OpmlImportResult r = ImportOpml(dir.file("import.opml"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.added, 4);
  EXPECT_EQ(r.ignored, 4);
  EXPECT_EQ(List(),
            "1,https://have.example/rss [Have]\n"
            "1,https://web.example/rss?a=1&b=2 [Web & more]\n"
            "1,http://single.example/feed [Single _quoted_]\n"
            "1,/home/user/My Feeds/f.xml [Local]\n"
            "1,https://umlaut.example/rss [Gr\xFC\xDF" "e]\n");

  kvfile_writetext("<html>not opml</html>", dir.file("page.html").c_str());
  EXPECT_FALSE(ImportOpml(dir.file("page.html")).ok);
  EXPECT_FALSE(ImportOpml(dir.file("missing.opml")).ok);
}

TEST_F(FeedListTest, OpmlExportIsReadBackAsTheSameList) {
  WriteList(
      "1,https://a.example/rss?x=1&y=2 [Tom & \"Jerry\" <3]\n"
      "0,/home/user/My Feeds/f.xml\n"
      "1,https://umlaut.example/rss [Gr\xFC\xDF" "e]\n");
  std::string error;
  ASSERT_TRUE(ExportOpml(dir.file("out.opml"), error)) << error;
  const std::string opml = Slurp(dir.file("out.opml"));
  EXPECT_EQ(opml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n", 0), 0u) << opml;
  EXPECT_NE(opml.find("text=\"Tom &amp; &quot;Jerry&quot; &lt;3\""), std::string::npos) << opml;
  EXPECT_NE(opml.find("xmlUrl=\"https://a.example/rss?x=1&amp;y=2\""), std::string::npos) << opml;
  EXPECT_NE(opml.find("xmlUrl=\"file:///home/user/My%20Feeds/f.xml\""), std::string::npos) << opml;
  EXPECT_NE(opml.find("text=\"Gr\xC3\xBC\xC3\x9F" "e\""), std::string::npos) << "UTF-8 in the file";

  int ignored = 0;
  const std::vector<FeedEntry> back = ParseOpml(opml, ignored);
  EXPECT_EQ(ignored, 0);
  const std::vector<FeedEntry> expected = {{"https://a.example/rss?x=1&y=2 [Tom & \"Jerry\" <3]", true},
                                           {"/home/user/My Feeds/f.xml", true},
                                           {"https://umlaut.example/rss [Gr\xFC\xDF" "e]", true}};
  EXPECT_EQ(back, expected);
}

}  // namespace

namespace {

std::size_t LogCount(const std::string& log, const std::string& text) {
  std::size_t n = 0;
  for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

int FullDisk(const char* path) { return std::string(path).find("feeds.txt") != std::string::npos ? ENOSPC : 0; }

// A huge "feeds.txt" is never read; it is refused with one log line per
// change of the file, not one per cycle, and read again once it is small.
TEST_F(FeedListTest, AHugeListIsRefusedOncePerChange) {
  kvhttp_setlimits(kvhttp_limits{});  // the download limit, 64 MB
  WriteList("1,https://a.example/rss\n");
  const std::string list = dir.file(kFeedListFile);
  std::filesystem::resize_file(list, std::uintmax_t(100) << 20);  // sparse
  for (int cycle = 0; cycle < 5; ++cycle) EXPECT_TRUE(LoadFeedList().empty());
  EXPECT_EQ(LogCount(Slurp(dir.file("vabrel.log")), "feeds.txt refused: 104857600 bytes, more than 67108864"), 1u);
  std::filesystem::resize_file(list, std::uintmax_t(101) << 20);
  for (int cycle = 0; cycle < 3; ++cycle) EXPECT_TRUE(LoadFeedList().empty());
  EXPECT_EQ(LogCount(Slurp(dir.file("vabrel.log")), "feeds.txt refused"), 2u);
  WriteList("1,https://b.example/rss\n");
  ASSERT_EQ(LoadFeedList().size(), 1u);
  EXPECT_EQ(LogCount(Slurp(dir.file("vabrel.log")), "feeds.txt refused"), 2u);
}

// A save on a full disk keeps the list that was there, byte for byte, and
// says so in the log (it once emptied the list and wrote what fitted).
TEST_F(FeedListTest, ASaveOnAFullDiskKeepsTheListThatWasThere) {
  const std::string before = "1,https://a.example/rss [A]\n1,https://example.org/late.xml [Welcome]\n";
  WriteList(before);
  std::vector<FeedEntry> entries = LoadFeedList();
  entries.push_back({"https://c.example/rss", true});
  kivo::core::set_file_write_fault(FullDisk);
  EXPECT_FALSE(SaveFeedList(entries));
  kivo::core::set_file_write_fault(nullptr);
  EXPECT_EQ(List(), before);
  EXPECT_EQ(LogCount(Slurp(dir.file("vabrel.log")), "could not write " + dir.file(kFeedListFile) + ": disk full"), 1u);
}

}  // namespace
