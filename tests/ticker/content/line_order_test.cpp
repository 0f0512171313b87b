#include "ticker/content/line_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ticker/content/text_direction.h"

namespace {

// A line whose codes are the characters themselves (all below 0x10000);
// with ownLinks every position links to its own index so that moves can be
// followed.
TickerTextRecord Line(const std::u32string& characters, const std::vector<uint8_t>& colours = {}, bool ownLinks = true) {
  TickerTextRecord text;
  text.Reserve(int(characters.size()) + 1);
  for (size_t i = 0; i < characters.size(); ++i) {
    text.codes[i] = uint16_t(characters[i]);
    text.link[i] = ownLinks ? uint16_t(i + 1) : 0;
    text.colour[i] = colours.empty() ? 0 : colours[i];
  }
  return text;
}

uint32_t Same(int code) { return uint32_t(code); }
int SameCode(char32_t c) { return int(c); }

std::u32string Codes(const TickerTextRecord& text, int from, int to) {
  std::u32string out;
  for (int p = from; p < to; ++p) out += char32_t(text.codes[size_t(p)]);
  return out;
}

TEST(LineOrder, RightToLeftRunsReadInDisplayOrderAndKeepTheirLinks) {
  if (!TextDirectionAvailable()) GTEST_SKIP() << "this build keeps lines as read";
  struct Case {
    const char* name;
    std::u32string logical, shown;
    std::vector<uint16_t> links;  // the link of each shown position
  } cases[] = {
      {"latin stays", U"News 12", U"News 12", {1, 2, 3, 4, 5, 6, 7}},
      {"hebrew with a number", U"\u05E9\u05DC\u05D5\u05DD 12", U"12 \u05DD\u05D5\u05DC\u05E9", {6, 7, 5, 4, 3, 2, 1}},
      {"hebrew between latin words", U"a \u05D0\u05D1 b", U"a \u05D1\u05D0 b", {1, 2, 4, 3, 5, 6}},
      // Bet, alef: bet takes its initial form, joined to nothing after alef.
      {"arabic joins", U"\u0628\u0627", U"\uFE8E\uFE91", {2, 1}},
      {"brackets mirrored", U"\u05D0(\u05D1)", U"(\u05D1)\u05D0", {4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TickerTextRecord text = Line(c.logical);
    OrderLineForDisplay(text, 0, int(c.logical.size()), Same, SameCode);
    EXPECT_EQ(Codes(text, 0, int(c.logical.size())), c.shown);
    for (size_t k = 0; k < c.links.size(); ++k) EXPECT_EQ(text.link[k], c.links[k]) << k;
  }
}

TEST(LineOrder, RunsThatShapeTogetherTakeOnePosition) {
  struct Case {
    const char* name;
    std::u32string line;
    std::vector<uint8_t> colours;
    std::vector<std::u32string> runs;  // the runs handed to the code table, in order
    size_t positions;                  // of the line afterwards
  } cases[] = {
      {"two hindi words", U"\u0928\u0908 \u0926\u093F\u0932", {}, {U"\u0928\u0908", U"\u0926\u093F\u0932"}, 3},
      {"latin untouched", U"Delhi", {}, {}, 5},
      {"one letter alone", U"\u0915 x", {}, {}, 3},
      {"a colour change ends a run", U"\u0915\u093E\u0932", {0, 0, 1}, {U"\u0915\u093E"}, 2},
      {"thai", U"\u0E02\u0E48\u0E32\u0E27", {}, {U"\u0E02\u0E48\u0E32\u0E27"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TickerTextRecord text = Line(c.line, c.colours, false);
    std::vector<std::u32string> asked;
    const int end = JoinShapedRuns(text, 0, int(c.line.size()), Same, [&](const std::u32string& run) {
      asked.push_back(run);
      return 0x1000 + int(asked.size());
    });
    EXPECT_EQ(asked, c.runs);
    EXPECT_EQ(size_t(end), c.positions);
  }
  // A run the table has no code for stays as it was.
  TickerTextRecord text = Line(U"\u0928\u0908 a", {}, false);
  EXPECT_EQ(JoinShapedRuns(text, 0, 4, Same, [](const std::u32string&) { return int('?'); }), 4);
  EXPECT_EQ(Codes(text, 0, 4), U"\u0928\u0908 a");
  // The positions after a run move up with their links; a link change
  // ends a run.
  text = Line(U"\u0928\u0908 a\u0915\u093E");
  for (int p : {0, 1}) text.link[size_t(p)] = 7;
  ASSERT_EQ(JoinShapedRuns(text, 0, 6, Same, [](const std::u32string&) { return 0x1234; }), 5);
  EXPECT_EQ(Codes(text, 0, 5), U"\u1234 a\u0915\u093E");
  EXPECT_EQ(text.link[0], 7);
  EXPECT_EQ(text.link[1], 3);
  EXPECT_EQ(text.link[2], 4);
  EXPECT_EQ(text.link[3], 5);
}

}  // namespace
