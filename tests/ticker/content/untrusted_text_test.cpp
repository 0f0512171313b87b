// Text written by others reaches the line as text: a feed's fields, the
// entities of an HTML page. Converted and assembled the way the ticker
// does it, then looked at position by position.
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/core/character_codes.h"
#include "ticker/content/feed_convert.h"
#include "ticker/content/text_assembly.h"

namespace {

using content_test::FreshCodeTable;
using content_test::Slurp;

class UntrustedText : public kivo::test::HeadlessTest {
 protected:
  UntrustedText() {
    assembly.lineWidth = 10;
    assembly.blankWidth = 10;
    assembly.colourIndexFor = [this](int rgb) {
      colours.push_back(rgb);
      return int(colours.size());
    };
    assembly.imageIndexFor = [this](const std::string& name) {
      images.push_back(name);
      return int(images.size());
    };
    assembly.mapCode = codes.Mapper();
  }
  // The positions after the lead-in as characters; a code of the code table
  // as the character it stands for ("&lt;" for a "<" of text), every
  // special code as "{n}".
  std::string Visible() const {
    std::string out;
    for (size_t i = size_t(text.leadIn); text.codes[i] != kCodeEnd; ++i) {
      const uint16_t c = text.codes[i];
      if (c < 128)
        out += char(c);
      else if (c >= 0xFF80)
        out += codes.Readable(std::string(1, char(c & 0xFF)));
      else
        out += "{" + std::to_string(c) + "}";
    }
    return out;
  }

  // The link number of the first position of an ASCII word; -1 if none.
  int LinkAt(const std::string& word) const {
    for (size_t i = 0; text.codes[i] != kCodeEnd; ++i) {
      size_t k = 0;
      while (k < word.size() && text.codes[i + k] == uint16_t(word[k])) ++k;
      if (k == word.size()) return text.link[i];
    }
    return -1;
  }

  FreshCodeTable codes;
  AssemblyContext assembly;
  std::vector<int> colours;
  std::vector<std::string> images;
  TickerTextRecord text;
  LinkTableRecord links;
};

// Escaped markup in a feed's fields ("&lt;color=...", an unclosed
// "&lt;img src=..." in a title, "&lt;key5") was live markup: a new font slot
// per colour, a picture fetched from an internal address, a link running
// into the next items.
TEST_F(UntrustedText, EscapedMarkupInFeedFieldsIsShownAsText) {
  ConvertContext convert;
  convert.source = "https://feed.example/rss";
  convert.mapCode = codes.Mapper();
  FeedConversionRecord state;
  const ConvertResult r =
      ConvertText(Slurp(kivo::test::source_path("tests/fixtures/feeds/rss_escaped_markup.xml")), convert, state);
  ASSERT_EQ(r.outcome, ConvertOutcome::kFeed);
  EXPECT_EQ(codes.Readable(r.currentText),
            "Escapes: <a href=\"https://feed.example/1\">First: desc &lt;color=ff0000 red</a>\n"
            "<a href=\"https://feed.example/2\">Second &lt;img src=http://10.0.0.1/admin?x</a>\n"
            "<a href=\"https://feed.example/3\"><b>Bold</b> a &lt; b &lt;key5: local &lt;spacekey</a>\n");

  assembly.origin = TextOrigin::web;
  AssembleText(r.currentText, assembly, text, links);
  EXPECT_EQ(Visible(),
            " Escapes: First: desc &lt;color=ff0000 red Second &lt;img src=http://10.0.0.1/admin?x "
            "Bold a &lt; b &lt;key5: local &lt;spacekey");
  EXPECT_EQ(colours, std::vector<int>{0x800000}) << "the feed's own bold, nothing else";
  EXPECT_TRUE(images.empty());
  EXPECT_EQ(links.urls,
            (std::vector<std::string>{"https://feed.example/1", "https://feed.example/2", "https://feed.example/3"}));
  // Each item's link ends with the item: the unclosed tag no longer
  // swallows the "</a>".
  EXPECT_EQ(LinkAt("Second"), 2);
  EXPECT_EQ(LinkAt("Bold"), 3);
}

// An HTML page that explains markup: what its entities stand for is text,
// from the web and from a local file alike.
TEST_F(UntrustedText, EntitiesOfAnHtmlPageStartNoMarkup) {
  const std::string page =
      "<html><body>\n"
      "Write &lt;time&gt; for the clock, &lt;key5&gt; for a key, &lt;color=ff0000&gt;red\n"
      "<b>real</b>\n";
  for (TextOrigin origin : {TextOrigin::localFile, TextOrigin::web}) {
    SCOPED_TRACE(OriginName(origin));
    colours.clear();
    assembly.origin = origin;
    AssembleText(page, assembly, text, links);
    EXPECT_EQ(Visible(),
              "  Write &lt;time> for the clock, &lt;key5> for a key, &lt;color=ff0000>red real");
    EXPECT_EQ(colours, std::vector<int>{0x800000}) << "only the page's own <b>";
  }
}

// The "<" of text and every other character reach "currenttext" as codes the
// mapper gives: with the ticker's wide codes the "<" is an escape whose bytes
// are none of "<", ">" or a line end. A mapper that answers with an ASCII
// code cannot make markup or a line end either, and an escape byte in the
// input is dropped, so the input cannot forge a wide code.
TEST(TextCodes, TextNeverBecomesMarkupOrAForgedEscape) {
  const int lessThan = kCodeWideFirst + 5;
  struct Case {
    const char* name;
    CodeMapper map;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"wide codes",
       [&](char32_t c) { return c == kTextLessThan ? lessThan : kCodeWideFirst + int(c % kWideCodes); },
       {'a', lessThan, 'b', kCodeWideFirst + 0xBC, kCodeWideFirst + 0xBC}},
      {"a mapper answering '<'", [](char32_t) { return int('<'); }, {'a', '?', 'b', '?', '?'}},
      {"a mapper answering a line end", [](char32_t) { return int('\n'); }, {'a', '?', 'b', '?', '?'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    AppendTextCodes(out, "a<b\x7F\xBC\xBC", c.map);
    EXPECT_EQ(out.find_first_of("<>\n"), std::string::npos);
    std::vector<int> codes;
    for (size_t i = 0; i < out.size();) codes.push_back(NextCode(out, i));
    EXPECT_EQ(codes, c.codes);
  }
}

}  // namespace
