// Keyword rules: rule lines against headlines (words, phrases, case of
// every script the line shows, scope, malformed lines), what the rules do
// to a converted feed, and the store of seen items.
#include <algorithm>

#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/feed_convert.h"
#include "ticker/content/keyword_rules.h"
#include "ticker/content/seen_items.h"

namespace {

using content_test::FreshCodeTable;

constexpr const char* kFeedSource = "https://news.example.org/rss";

TEST(KeywordRules, RuleLinesAgainstHeadlines) {
  const struct {
    const char* rule;
    const char* source;
    const char* headline;
    const char* description;
    bool matches;
  } cases[] = {
      {"hide,*,sport", kFeedSource, "Sport today: cup final", "", true},
      {"hide,*,sport", kFeedSource, "Sports results", "", false},           // whole words only
      {"hide,*,sport", kFeedSource, "Transport strike", "", false},
      {"hide,*,sport", kFeedSource, "Weather", "in sport news, rain", true},  // the description counts
      {"hide,*,cup final", kFeedSource, "The final of the cup", "", true},  // every word, any order
      {"hide,*,cup final", kFeedSource, "The cup", "", false},
      {"hide,*,\"cup final\"", kFeedSource, "The final of the cup", "", false},  // a phrase keeps its order
      {"hide,*,\"cup final\"", kFeedSource, "Tonight: CUP Final!", "", true},
      {"hide,*,\"cup final\"", kFeedSource, "The cup", "final words", false},  // a phrase never spans fields
      {"highlight=FF0000,*,ärger", kFeedSource, "ÄRGER im Rathaus", "", true},
      {"highlight=FF0000,*,ÖL", kFeedSource, "Ölpreis", "öl steigt", true},
      {"highlight=FF0000,*,straße", kFeedSource, "STRASSE gesperrt", "", false},  // no expansion of ß
      {"notify,*,землетрясение", kFeedSource, "ЗЕМЛЕТРЯСЕНИЕ в Японии", "", true},
      {"notify,*,σεισμός", kFeedSource, "ΣΕΙΣΜΟΣ στην Κρήτη", "", false},  // accents stay letters
      {"notify,*,σεισμός", kFeedSource, "ΣΕΙΣΜΌΣ στην Κρήτη", "", true},
      {"notify,*,σεισμός", kFeedSource, "Σεισμός στην Κρήτη", "", true},
      {"notify,*,łódź", kFeedSource, "ŁÓDŹ dziś", "", true},
      {"first,*,covid-19", kFeedSource, "New COVID 19 wave", "", true},  // a word with a hyphen is a run
      {"first,*,bold", kFeedSource, "<b>Bold</b> news", "", true},
      {"hide,https://news.example.org/rss,sport", kFeedSource, "sport", "", true},
      {"hide,https://other.example.org/rss,sport", kFeedSource, "sport", "", false},
      {"hide,https://news.example.org/RSS,sport", kFeedSource, "sport", "", false},  // scope as written
      {"new=00FF00,*,", kFeedSource, "anything at all", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule + std::string(" / ") + c.headline);
    KeywordRule rule;
    std::string error;
    ASSERT_TRUE(ParseRuleLine(c.rule, rule, error)) << error;
    EXPECT_EQ(RuleMatches(rule, c.source, PrepareItem(c.headline, c.description)), c.matches);
  }
}

TEST(KeywordRules, MalformedLinesAreSkippedWithOneLogLineEach) {
  const std::string longLine = "hide,*," + std::string(kRuleLineMax, 'a');
  const std::string text = "# comment\n"
                           "\n"
                           "hide,*,sport\n"         // 3: good
                           "hide,*\n"               // 4: no words field
                           "shout,*,sport\n"        // 5: unknown action
                           "highlight=red,*,x\n"    // 6: no RRGGBB
                           "highlight=12345G,*,x\n" // 7
                           "hide,,sport\n"          // 8: no scope
                           "hide,*,\n"              // 9: no words
                           "hide,*,\"open phrase\n" // 10
                           "hide,*,-- !!\n"         // 11: no letters
                           "newHours=0\n"           // 12
                           "newHours=12\n" +        // 13: good
                           longLine + "\n" +        // 14
                           "first,*,\"two words\"\n";  // 15: good
  std::vector<std::string> log;
  const RuleSet set = ParseRules(text, [&](const std::string& line) { log.push_back(line); });
  ASSERT_EQ(set.rules.size(), 2u);
  EXPECT_EQ(set.rules[0].action, RuleAction::hide);
  EXPECT_EQ(set.rules[1].action, RuleAction::first);
  EXPECT_EQ(set.newHours, 12);
  std::vector<std::string> expectedLines = {"line 4 ", "line 5 ", "line 6 ", "line 7 ", "line 8 ",
                                            "line 9 ", "line 10 ", "line 11 ", "line 12 ", "line 14 "};
  ASSERT_EQ(log.size(), expectedLines.size());
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_NE(log[i].find(expectedLines[i]), std::string::npos) << log[i];
    EXPECT_LT(log[i].size(), 200u) << "a log line shows only the start of a long line";
  }
}

TEST(KeywordRules, RuleCountAndColoursAreBounded) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "highlight=0000" + std::to_string(10 + i) + ",*,w" + std::to_string(i) + "\n";
  text += "highlight=000010,*,again\n";  // a colour already counted costs nothing
  for (size_t i = 0; i < kRulesMax; ++i) text += "hide,*,x\n";
  std::vector<std::string> log;
  const RuleSet set = ParseRules(text, [&](const std::string& line) { log.push_back(line); });
  ASSERT_EQ(set.rules.size(), kRulesMax);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(set.rules[i].shownColour, 0x10 + int(i));
  EXPECT_EQ(set.rules[8].shownColour, -1);
  EXPECT_EQ(set.rules[9].shownColour, -1);
  EXPECT_EQ(set.rules[10].shownColour, 0x10);
  EXPECT_EQ(RuleLine(set.rules[9]), "highlight=000019,*,w9") << "the file keeps the colour as written";
  EXPECT_EQ(JudgeItem(set, kFeedSource, PrepareItem("w9", ""), false).colour, -1);
  const auto colourLines = std::count_if(log.begin(), log.end(), [](auto& l) { return l.find("colours") != l.npos; });
  EXPECT_EQ(colourLines, 1);
  const auto countLines = std::count_if(log.begin(), log.end(), [](auto& l) { return l.find("rules)") != l.npos; });
  EXPECT_EQ(countLines, 11) << "each rule beyond the count is named";
}

TEST(KeywordRules, FileTextReadsBackTheSameRules) {
  const RuleSet set = ParseRules("newHours=3\nhighlight=ab12CD,https://a.example/rss,\"x y\" z\nnew=00ff00,*,\n", {});
  const RuleSet again = ParseRules(RulesFileText(set), {});
  EXPECT_EQ(again.rules, set.rules);
  EXPECT_EQ(again.newHours, 3);
  EXPECT_EQ(RuleLine(set.rules[0]), "highlight=AB12CD,https://a.example/rss,\"x y\" z");
}

TEST(KeywordRules, FirstColourRuleWinsAndHideWinsOverAll) {
  const RuleSet set =
      ParseRules("new=00FF00,*,\nhighlight=FF0000,*,fire\nfirst,*,fire\nnotify,*,fire\nhide,*,drill\n", {});
  const ItemVerdict fresh = JudgeItem(set, kFeedSource, PrepareItem("Fire in town", ""), true);
  EXPECT_EQ(fresh.colour, 0x00FF00);
  EXPECT_TRUE(fresh.first);
  EXPECT_TRUE(fresh.notify);
  const ItemVerdict old = JudgeItem(set, kFeedSource, PrepareItem("Fire in town", ""), false);
  EXPECT_EQ(old.colour, 0xFF0000);
  EXPECT_EQ(old.colourRule, 1);
  EXPECT_TRUE(JudgeItem(set, kFeedSource, PrepareItem("Fire drill", ""), false).hide);
}

// A feed of four items with guids.
const char* const kFeed =
    "<?xml version=\"1.0\"?><rss><channel><title>News</title>\n"
    "<item><title>Sport: cup final</title><link>https://n.example/1</link><guid>g1</guid></item>\n"
    "<item><title>Earthquake in the north</title><link>https://n.example/2</link><guid>g2</guid></item>\n"
    "<item><title>Acme shares &lt;b&gt;rise&lt;/b&gt;</title><link>https://n.example/3</link><guid>g3</guid></item>\n"
    "<item><title>Weather</title><link>https://n.example/4</link></item>\n"
    "</channel></rss>\n";

class RulesInConversion : public kivo::test::HeadlessTest {
 protected:
  ConvertResult Convert(const RuleSet* rules, SeenItems* seen = nullptr, int64_t now = 0) {
    ConvertContext c;
    c.source = kFeedSource;
    c.options.showTitle = false;
    c.mapCode = codes.Mapper();
    c.rules = rules;
    c.seen = seen;
    c.now = now;
    FeedConversionRecord state;
    ConvertResult r = ConvertText(kFeed, c, state);
    r.currentText = codes.Readable(r.currentText);
    return r;
  }
  FreshCodeTable codes;
};

TEST_F(RulesInConversion, HideHighlightAndFirstShapeTheText) {
  const RuleSet rules = ParseRules("hide,*,sport\nhighlight=FF8800,*,acme\nfirst,*,earthquake\n"
                                   "hide,https://other.example/rss,weather\n",
                                   {});
  const ConvertResult r = Convert(&rules);
  EXPECT_EQ(r.currentText,
            "<a href=\"https://n.example/2\">Earthquake in the north</a>\n"
            "<color=0xFF8800><a href=\"https://n.example/3\">Acme shares rise</a></color>\n"
            "<a href=\"https://n.example/4\">Weather</a>\n");
  EXPECT_EQ(r.hidden, 1);
  EXPECT_EQ(r.entries, 4);
  const ConvertResult plain = Convert(nullptr);
  EXPECT_EQ(plain.currentText.find("<color"), std::string::npos);
  EXPECT_NE(plain.currentText.find("Sport: cup final"), std::string::npos);
  EXPECT_NE(plain.currentText.find("<b>rise</b>"), std::string::npos);
}

TEST_F(RulesInConversion, NewItemsAreColouredForNewHoursAndNotifyOnce) {
  const RuleSet rules = ParseRules("newHours=2\nnew=00FF00,*,\nnotify,*,earthquake\n", {});
  SeenItems seen;
  const int64_t t0 = 1'800'000'000;
  const ConvertResult first = Convert(&rules, &seen, t0);
  EXPECT_EQ(std::count(first.currentText.begin(), first.currentText.end(), '\n'), 4);
  EXPECT_EQ(first.currentText.find("<color=0x00FF00><a href=\"https://n.example/1\">"), 0u);
  ASSERT_EQ(first.notices.size(), 1u);
  EXPECT_EQ(first.notices[0].headline, "Earthquake in the north");
  EXPECT_EQ(first.notices[0].link, "https://n.example/2");
  EXPECT_EQ(seen.size(), 4u);

  // Read back, as after a restart, an hour later: still new, no second notice.
  SeenItems restarted;
  restarted.Load(seen.Text(), {});
  const ConvertResult later = Convert(&rules, &restarted, t0 + 3600);
  EXPECT_TRUE(later.notices.empty());
  EXPECT_NE(later.currentText.find("<color=0x00FF00>"), std::string::npos);
  // After newHours nothing is new any more.
  const ConvertResult old = Convert(&rules, &restarted, t0 + 2 * 3600);
  EXPECT_EQ(old.currentText.find("<color"), std::string::npos);
  EXPECT_TRUE(old.notices.empty());
}

TEST(SeenItemsStore, KeepsTheNewestAndReadsOnlyWellFormedLines) {
  SeenItems seen;
  for (size_t i = 0; i < kSeenItemsMax + 5; ++i) seen.FirstSeen("k" + std::to_string(i), int64_t(100 + i));
  EXPECT_EQ(seen.size(), kSeenItemsMax);
  EXPECT_EQ(seen.FirstSeen("k4", 999999), 999999) << "the oldest were dropped";
  EXPECT_EQ(seen.FirstSeen("k5", 999999), 999999);
  EXPECT_EQ(seen.FirstSeen("k" + std::to_string(kSeenItemsMax + 4), 0), int64_t(100 + kSeenItemsMax + 4));

  std::vector<std::string> log;
  SeenItems read;
  read.Load("10\tn\tguid-a\nbroken line\n-5\t-\tx\n20\t?\ty\n30\t-\t\n40\t-\tlink b\n",
            [&](const std::string& l) { log.push_back(l); });
  EXPECT_EQ(read.size(), 2u);
  EXPECT_TRUE(read.Notified("guid-a"));
  EXPECT_FALSE(read.Notified("link b"));
  EXPECT_EQ(read.FirstSeen("link b", 0), 40);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("4 malformed"), std::string::npos) << log[0];
  EXPECT_EQ(SeenKey("", "", "head\tline"), "head line");
  EXPECT_EQ(SeenKey("g", "l", "h"), "g");
  EXPECT_EQ(SeenKey("", "l", "h"), "l");
}

}  // namespace
