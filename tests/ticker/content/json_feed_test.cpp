// JSON Feed 1.0 and 1.1 through the feed conversion: the text each fixture
// gives, titles taken from an item's text, limits on long fields and deep
// nesting, and broken JSON shown as text with a log line.
#include <algorithm>

#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/feed_convert.h"
#include "ticker/content/json_feed.h"

namespace {

using content_test::FreshCodeTable;
using content_test::Slurp;

class JsonFeed : public kivo::test::HeadlessTest {
 protected:
  ConvertResult Convert(const std::string& text, const std::string& source = "https://json.example.org/feed.json") {
    ConvertContext c;
    c.source = source;
    c.mapCode = codes.Mapper();
    c.log = [this](const std::string& line) { log.push_back(line); };
    FeedConversionRecord state;
    return ConvertText(text, c, state);
  }
  static std::string Fixture(const std::string& name) {
    return Slurp(kivo::test::source_path("tests/fixtures/feeds/" + name));
  }
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  FreshCodeTable codes;
  std::vector<std::string> log;
};

TEST_F(JsonFeed, EachVersionGivesItsText) {
  const struct {
    const char* fixture;
    std::string text;
    std::string feedTitle;
    int entries;
  } cases[] = {
      {"jsonfeed_1_0.json",
       "JSON News: <a href=\"https://json.example.org/1?a=1&b=2\">First & foremost: Para one Para two & more</a>\n"
       "<a href=\"https://elsewhere.example.com/story\">Grüße €: Plain text &lt; not a tag</a>\n"
       "<a href=\"https://json.example.org/relative/3\">An item without a title takes the start of its text as the "
       "headline, which is cut at a word when it is far longer than…</a>\n"
       "Script link\n"
       "Only a summary\n",
       "JSON News", 5},
      {"jsonfeed_1_1.json", "Version last: <a href=\"https://json.example.org/11\">Eleven: Short</a>\n", "Version last",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const ConvertResult r = Convert(Fixture(c.fixture));  // a text "<" reads as "&lt;": never a tag
    EXPECT_EQ(r.outcome, ConvertOutcome::kFeed);
    EXPECT_EQ(codes.Readable(r.currentText), c.text);
    EXPECT_EQ(r.feedTitle, c.feedTitle);
    EXPECT_EQ(r.entries, c.entries);
    EXPECT_TRUE(Logged("is JSON Feed"));
  }
  EXPECT_TRUE(LooksLikeFeed(Fixture("jsonfeed_1_1.json"))) << "a JSON feed is kept like any feed";
}

TEST_F(JsonFeed, TextThatIsNoJsonFeedIsShownAsText) {
  const struct {
    const char* name;
    std::string text;
    std::string logLine;  // empty: not taken for a JSON feed at all
  } cases[] = {
      {"broken JSON", Fixture("jsonfeed_broken.json"), "JSON Feed not read (broken JSON), shown as text"},
      {"deep nesting",
       "{\"version\":\"https://jsonfeed.org/version/1\",\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "JSON Feed not read (nested deeper than 64 levels), shown as text"},
      {"another version", "{\"version\":\"https://jsonfeed.org/version/2\",\"note\":\"jsonfeed.org/version/1\"}",
       "JSON Feed not read (no JSON Feed version), shown as text"},
      {"version not a string", "{\"version\":1,\"x\":\"https://jsonfeed.org/version/1\"}",
       "JSON Feed not read (no JSON Feed version), shown as text"},
      {"other JSON", "{\"name\":\"value\"}", ""},
      {"an array", "[\"https://jsonfeed.org/version/1\"]", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    const ConvertResult r = Convert(c.text);
    EXPECT_EQ(r.outcome, ConvertOutcome::kText);
    EXPECT_EQ(r.currentText.size(), c.text.size()) << "the text as it is";
    EXPECT_TRUE(c.logLine.empty() || Logged(c.logLine)) << c.logLine;
  }
}

TEST_F(JsonFeed, LongFieldsKeepTheLimitsOfEveryFeed) {
  const std::string title(20000, 'T');
  const std::string description(200000, 'd');
  const std::string feed = "{\"version\":\"https://jsonfeed.org/version/1.1\",\"title\":\"" + std::string(5000, 'F') +
                           "\",\"items\":[{\"title\":\"" + title + "\",\"content_text\":\"" + description +
                           "\"},{\"title\":\"Next\",\"url\":\"https://json.example.org/" + std::string(70000, 'u') +
                           "\"}]}";
  const ConvertResult r = Convert(feed);
  ASSERT_EQ(r.outcome, ConvertOutcome::kFeed);
  EXPECT_EQ(r.feedTitle.size(), kFeedTitleMax);
  const std::string text = codes.Readable(r.currentText);
  EXPECT_LT(text.find('\n'), kFeedTitleMax + kHeadlineMax + kDescriptionMax + 100) << "a long item is cut";
  EXPECT_LT(text.size(), kFeedTitleMax + kHeadlineMax + kDescriptionMax + kItemMax) << "a long link too";
  EXPECT_NE(text.find("Next"), std::string::npos) << "the item after a long one is read";
}

TEST_F(JsonFeed, ItemsWithoutATitleAndHtmlOnlyContent) {
  const std::string feed = R"({"version":"https://jsonfeed.org/version/1","items":[
    {"content_html":"<p>Headline <i>from</i> the HTML</p><script>x</script>"},
    {"summary":"A summary\nover two lines","url":"https://json.example.org/s"}]})";
  const ConvertResult r = Convert(feed);
  EXPECT_EQ(codes.Readable(r.currentText),
            "Headline from the HTML\n<a href=\"https://json.example.org/s\">A summary over two lines</a>\n");
}

// An item's picture is carried as an RSS item's picture is, as its
// enclosure (the banner when it has no main image), so that both kinds of
// feed give the same text.
TEST_F(JsonFeed, AnItemsPictureIsCarriedAsAnRssEnclosure) {
  const struct {
    const char* fields;
    const char* enclosure;  // null: none
  } cases[] = {
      {R"("image":"https://json.example.org/a.png")", "https://json.example.org/a.png"},
      {R"("banner_image":"https://json.example.org/b.png")", "https://json.example.org/b.png"},
      {R"("image":"https://json.example.org/a.png","banner_image":"https://json.example.org/b.png")",
       "https://json.example.org/a.png"},
      {R"("image":"https://json.example.org/a&b.png")", "https://json.example.org/a&amp;b.png"},
      {R"("banner_image":7)", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    std::string json = R"({"version":"https://jsonfeed.org/version/1.1","items":[{"title":"Pic",)";
    json.append(R"("url":"https://json.example.org/p",)").append(c.fields).append("}]}");
    std::string rss, error;
    ASSERT_TRUE(JsonFeedToRss(json, rss, error)) << error;
    std::string item = "<item><title>Pic</title><link>https://json.example.org/p</link>";
    if (c.enclosure) item.append("<enclosure url=\"").append(c.enclosure).append("\" type=\"image/*\"/>");
    item.append("</item>");
    EXPECT_NE(rss.find(item), std::string::npos) << rss;
    const std::string rssFeed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>" + item + "</channel></rss>";
    EXPECT_EQ(codes.Readable(Convert(json).currentText), codes.Readable(Convert(rssFeed).currentText));
  }
}

}  // namespace
