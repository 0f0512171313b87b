// Feed discovery: the feed link a page names in its head, resolved against
// the page, and the fetcher following it against a local server (the page
// asked once, then only its feed), the feed list keeping the feed, and
// -convert of a page.
#include <filesystem>

#include "support/local_servers.h"
#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/content_command_line.h"
#include "ticker/content/download_thread.h"
#include "ticker/content/feed_discovery.h"
#include "ticker/content/feed_list.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "toolkit/core/environment/environment.h"

namespace {

using content_test::Slurp;
using kivo::test::http_answer;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string kFeed =
    "<?xml version=\"1.0\"?><rss><channel><title>Found</title><item><title>A</title></item></channel></rss>";

std::string Page(const std::string& head) {
  return "<!DOCTYPE html>\n<html><head><title>Site</title>" + head + "</head><body>Welcome</body></html>";
}

TEST(FeedDiscoveryRules, TheFeedAPageNames) {
  const std::string page = "https://www.example-news.org/news/index.html";
  const struct {
    const char* name;
    std::string head;
    std::string found;  // empty: none
  } cases[] = {
      {"one RSS link", R"(<link rel="alternate" type="application/rss+xml" href="https://feeds.example.org/rss">)",
       "https://feeds.example.org/rss"},
      {"RSS before Atom before JSON, the first of each",
       R"(<link rel="alternate" type="application/feed+json" href="/feed.json">
          <link rel="alternate" type="application/atom+xml" href="/atom1"><link rel="alternate" type="application/atom+xml" href="/atom2">
          <link rel="alternate" type="application/rss+xml" href="rss1.xml"><link rel="alternate" type="application/rss+xml" href="rss2.xml">)",
       "https://www.example-news.org/news/rss1.xml"},
      {"Atom before JSON",
       R"(<link rel="alternate" type="application/feed+json" href="/feed.json"><link rel="alternate" type="application/atom+xml" href="/atom">)",
       "https://www.example-news.org/atom"},
      {"JSON only", R"(<LINK REL='Alternate' TYPE='application/feed+json' HREF='../Feed.JSON?a=1&amp;b=2'>)",
       "https://www.example-news.org/Feed.JSON?a=1&b=2"},
      {"scheme-relative", R"(<link type="application/rss+xml" rel="alternate" href="//cdn.example.org/r">)",
       "https://cdn.example.org/r"},
      {"several rel words", R"(<link rel="feed alternate" type="application/rss+xml" href="/r">)",
       "https://www.example-news.org/r"},
      {"no link", R"(<link rel="stylesheet" href="/s.css">)", ""},
      {"not alternate", R"(<link rel="self" type="application/rss+xml" href="/r">)", ""},
      {"back to the page", R"(<link rel="alternate" type="application/rss+xml" href="index.html#top">)", ""},
      {"script address", R"x(<link rel="alternate" type="application/rss+xml" href="javascript:alert(1)">)x", ""},
      {"no address", R"(<link rel="alternate" type="application/rss+xml">)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DiscoverFeed(Page(c.head), page).value_or(""), c.found);
  }
  EXPECT_FALSE(DiscoverFeed("<html><head></head><body><link rel=\"alternate\" type=\"application/rss+xml\" "
                            "href=\"/r\"></body></html>",
                            page))
      << "only the head counts";
}

TEST(FeedDiscoveryRules, AddressesResolvedAgainstThePage) {
  const std::string base = "http://h.example/a/b/c.html?x=1#f";
  const struct {
    const char* reference;
    const char* resolved;
  } cases[] = {
      {"https://o.example/r", "https://o.example/r"},
      {"//o.example/r", "http://o.example/r"},
      {"/r", "http://h.example/r"},
      {"r", "http://h.example/a/b/r"},
      {"./r", "http://h.example/a/b/r"},
      {"../r", "http://h.example/a/r"},
      {"../../../r", "http://h.example/r"},
      {"?q=2", "http://h.example/a/b/c.html?q=2"},
      {"#g", "http://h.example/a/b/c.html?x=1#g"},
      {"r?a=/../b", "http://h.example/a/b/r?a=/../b"},
      {"mailto:x@y", ""},
      {"file:///etc/passwd", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveAddress(c.reference, base), c.resolved) << c.reference;
  EXPECT_EQ(ResolveAddress("r", "http://h.example"), "http://h.example/r");
  EXPECT_EQ(ResolveAddress("r", "/home/anna/page.html"), "") << "a local page has no web address to resolve against";
}

class Discovery : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    kivo::test::use_short_download_limits();
  }
  FetchOutcome Get(const std::string& path) {
    clock.Advance(2 * kServerTimeMaxSeconds);
    FetchJob job;
    job.source = server.url(path);
    return FetchSource(job, dir.path(), dir.file(kFeedCacheFolder));
  }

  kivo::test::LocalHttpServer server;
  kivo::test::TempDir dir;
  content_test::TestWallClock clock;
};

TEST_F(Discovery, APageIsAskedOnceThenItsFeed) {
  server.route("/", http_answer("200 OK", Page(R"(<link rel="alternate" type="application/rss+xml" href="/feed.xml">)")));
  server.route("/feed.xml", http_answer("200 OK", kFeed));
  const FetchOutcome first = Get("/");
  EXPECT_TRUE(first.ok);
  EXPECT_EQ(first.feedAddress, server.url("/feed.xml"));
  EXPECT_TRUE(Has(first.report, "[t] found feed " + server.url("/feed.xml") + " on " + server.url("/") + "\r\n"))
      << first.report;
  EXPECT_EQ(Slurp(dir.file(kDownloadFile)), kFeed);
  for (int i = 0; i < 3; ++i) {
    const FetchOutcome again = Get("/");
    EXPECT_EQ(again.feedAddress, server.url("/feed.xml"));
    EXPECT_EQ(Slurp(dir.file(kDownloadFile)), kFeed);
  }
  EXPECT_EQ(server.requests("/"), 1);
  EXPECT_EQ(server.requests("/feed.xml"), 4);

  // The feed is gone: the page is asked again for its feed.
  server.route("/feed.xml", http_answer("404 Not Found", "gone"));
  Get("/");
  server.route("/", http_answer("200 OK", Page(R"(<link rel="alternate" type="application/atom+xml" href="/atom">)")));
  server.route("/atom", http_answer("200 OK", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>New</title></feed>"));
  EXPECT_EQ(Get("/").feedAddress, server.url("/atom"));
  EXPECT_EQ(server.requests("/"), 2);
}

TEST_F(Discovery, APageWithoutAFeedOrLinkingToAnotherPageIsShownAsItIs) {
  const std::string plain = Page("<meta charset=utf-8>");
  const std::string loop = Page(R"(<link rel="alternate" type="application/rss+xml" href="/other">)");
  const std::string other = Page(R"(<link rel="alternate" type="application/rss+xml" href="/loop">)");
  server.route("/plain", http_answer("200 OK", plain));
  server.route("/loop", http_answer("200 OK", loop));
  server.route("/other", http_answer("200 OK", other));
  const FetchOutcome r = Get("/plain");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.feedAddress, "");
  EXPECT_EQ(Slurp(dir.file(kDownloadFile)), plain);

  // A "feed" that is another page naming the first: followed once, no further.
  Get("/loop");
  EXPECT_EQ(server.requests("/loop"), 1);
  EXPECT_EQ(server.requests("/other"), 1);
  EXPECT_EQ(Slurp(dir.file(kDownloadFile)), other);
}

TEST_F(Discovery, TheFeedListKeepsTheFeedInsteadOfThePage) {
  ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path()}));
  const std::string page = "https://www.example-news.org/";
  const std::string feed = "https://www.example-news.org/rss.xml";
  ASSERT_TRUE(SaveFeedList({{"https://a.example/rss", true}, {page, false}, {"https://c.example/", true}}));
  const auto sources = [] {
    std::vector<std::string> out;
    for (const FeedEntry& e : LoadFeedList()) out.push_back(FeedSource(e.text) + (e.active ? "" : " (off)"));
    return out;
  };
  ASSERT_TRUE(ReplacePageWithFeed(page, feed));
  EXPECT_EQ(sources(), (std::vector<std::string>{"https://a.example/rss", feed + " (off)", "https://c.example/"}));
  // A page whose feed the list holds already just goes.
  ASSERT_TRUE(ReplacePageWithFeed("https://c.example/", feed));
  EXPECT_EQ(sources(), (std::vector<std::string>{"https://a.example/rss", feed + " (off)"}));
  EXPECT_FALSE(ReplacePageWithFeed("https://unknown.example/", feed));
}

TEST_F(Discovery, ConvertOfAPageShowsItsFeed) {
  server.route("/", http_answer("200 OK", Page(R"(<link rel="alternate" type="application/rss+xml" href="feed.xml">)")));
  server.route("/feed.xml", http_answer("200 OK", kFeed));
  std::string text, messages;
  EXPECT_TRUE(ConvertForCommandLine(server.url("/"), text, messages));
  EXPECT_TRUE(Has(messages, "found feed " + server.url("/feed.xml") + " on " + server.url("/"))) << messages;
  EXPECT_TRUE(Has(text, "Found: A")) << text;
}

}  // namespace
