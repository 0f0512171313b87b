// Addresses added to the feed list looked up on their own thread against a
// local server: a page becomes its feed with the feed's title, a feed learns
// its title, what names no feed stays as it is, and a look-up that hangs is
// abandoned at once. Runs under ThreadSanitizer in CI.
#include <chrono>

#include "support/local_servers.h"
#include "support/test_support.h"
#include "ticker/content/feed_list.h"
#include "ticker/content/feed_probe.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"

namespace {

using kivo::test::http_answer;
using kivo::test::HttpAnswer;

std::string Read(const std::string& file) {
  std::string text;
  kvfile_readtext(text, file.c_str());
  return text;
}

std::string Page(const std::string& head) {
  return "<!DOCTYPE html><html><head><title>Site</title>" + head + "</head><body>text</body></html>";
}

const std::string kRss =
    "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Example News</title>"
    "<item><title>One</title></item></channel></rss>";

class FeedProbeTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    kivo::test::bypass_proxies_for_local_servers();
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path(), "-FontDir=" + dir.path()}));
    TickerSettings = TickerSettingsRecord{};
    FeedList = {};
  }
  void TearDown() override {
    CancelFeedProbes();
    HeadlessTest::TearDown();
  }
  std::string Feeds() { return Read(dir.file(kFeedListFile)); }

  kivo::test::LocalHttpServer server;
  kivo::test::TempDir dir;
};

TEST_F(FeedProbeTest, APageBecomesItsFeedAndAFeedLearnsItsTitle) {
  server.route("/", http_answer("200 OK", Page(R"(<link rel="alternate" type="application/rss+xml" href="feed.xml">)")));
  server.route("/feed.xml", http_answer("200 OK", kRss));
  server.route("/plain/", http_answer("200 OK", Page("")));
  server.route("/own.rss", http_answer("200 OK", kRss));
  const std::string dead = "http://127.0.0.1:" + std::to_string(kivo::test::refused_port()) + "/";
  const std::string local = dir.file("local.xml");
  kvfile_writetext(kRss, local.c_str());
  kvfile_writetext("1," + server.url("/") + "\n0," + server.url("/plain/") + "\n1," + server.url("/own.rss") + "\n1," +
                       dead + "\n1," + local + "\n",
                   dir.file(kFeedListFile).c_str());

  ProbeAddedSources({server.url("/"), server.url("/plain/"), server.url("/own.rss"), dead, local});
  EXPECT_EQ(FinishFeedProbes(true), 1);
  EXPECT_FALSE(FeedProbesRunning());
  // The entry names the feed, keeps its check mark and carries the title;
  // the others stay as they were.
  EXPECT_EQ(Feeds(), "1," + server.url("/feed.xml") + " [Example News]\n0," + server.url("/plain/") + "\n1," +
                         server.url("/own.rss") + "\n1," + dead + "\n1," + local + "\n");
  EXPECT_TRUE(FeedList.listChanged);
  EXPECT_EQ(SourceTitleOf(server.url("/own.rss")), "Example News") << "an added feed learns its title at once";
  EXPECT_EQ(SourceTitleOf(server.url("/plain/")), "");
  EXPECT_EQ(server.requests("/"), 1);
  EXPECT_EQ(server.requests("/feed.xml"), 1);
  const std::string log = Read(dir.file(kLogFileName));
  for (const std::string& line : {"found feed " + server.url("/feed.xml") + " on " + server.url("/"),
                                  "feed look-up: no feed named on " + server.url("/plain/"),
                                  "feed look-up: no usable answer from " + dead})
    EXPECT_NE(log.find(line + "\r\n"), std::string::npos) << line << " in\n" << log;
  EXPECT_FALSE(kvfile_exists(dir.file(kFeedProbeFile).c_str())) << "the work file goes";
}

TEST_F(FeedProbeTest, AddressesAddedWhileLookUpsRunWaitTheirTurn) {
  HttpAnswer slow = http_answer("200 OK", Page(R"(<link rel="alternate" type="application/atom+xml" href="/atom">)"));
  slow.delay_ms = 300;
  server.route("/a/", slow);
  server.route("/b/", http_answer("200 OK", Page(R"(<link rel="alternate" type="application/atom+xml" href="/atom">)")));
  server.route("/atom", http_answer("200 OK", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Atom</title></feed>"));
  kvfile_writetext("1," + server.url("/a/") + "\n1," + server.url("/b/") + "\n", dir.file(kFeedListFile).c_str());
  ProbeAddedSources({server.url("/a/")});
  ProbeAddedSources({server.url("/b/")});
  FinishFeedProbes(true);
  // Both named the same feed: the list holds it once.
  EXPECT_EQ(Feeds(), "1," + server.url("/atom") + " [Atom]\n");
  EXPECT_EQ(server.requests("/a/"), 1);
  EXPECT_EQ(server.requests("/b/"), 1);
}

TEST_F(FeedProbeTest, AHangingLookUpIsAbandonedAtOnce) {
  HttpAnswer stall = http_answer("200 OK", Page(""));
  stall.delay_ms = 20000;
  server.route("/stall/", stall);
  kvfile_writetext("1," + server.url("/stall/") + "\n", dir.file(kFeedListFile).c_str());
  ProbeAddedSources({server.url("/stall/"), server.url("/stall/")});
  ASSERT_TRUE(FeedProbesRunning());
  const auto start = std::chrono::steady_clock::now();
  CancelFeedProbes();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "ends long before the server does";
  EXPECT_FALSE(FeedProbesRunning());
  EXPECT_EQ(FinishFeedProbes(true), 0) << "nothing is left waiting";
  EXPECT_EQ(Feeds(), "1," + server.url("/stall/") + "\n");
}

}  // namespace
