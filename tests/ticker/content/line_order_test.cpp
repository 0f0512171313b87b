#include "ticker/content/line_order.h"

#include <gtest/gtest.h>

#include <functional>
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

// A code table for whole lines: characters are their own codes, runs get
// codes from 0xE000 on (above every character these lines hold, but for
// Arabic presentation forms: those lines have no letter outside a run).
struct RunTable {
  std::vector<std::u32string> runs;
  LineCodes codes() {
    LineCodes c;
    c.unicodeOf = [this](int code) { return code >= 0xE000 ? uint32_t(runs[size_t(code - 0xE000)][0]) : uint32_t(code); };
    c.runOf = [this](int code) -> const std::u32string& {
      static const std::u32string none;
      return code >= 0xE000 ? runs[size_t(code - 0xE000)] : none;
    };
    c.runForCode = [this](const std::u32string& run) {
      runs.push_back(run);
      return 0xE000 + int(runs.size()) - 1;
    };
    c.mapCode = SameCode;
    return c;
  }
  // The line as shown: a run as "[...]" with its characters in logical order.
  std::u32string Shown(const TickerTextRecord& text, int from, int to) const {
    std::u32string out;
    for (int p = from; p < to; ++p) {
      const int code = text.codes[size_t(p)];
      out += code >= 0xE000 ? U"[" + runs[size_t(code - 0xE000)] + U"]" : std::u32string(1, char32_t(code));
    }
    return out;
  }
};

// A line and how it shows: words that went to the shaper in brackets.
struct OrderCase {
  const char* name;
  std::u32string line, shown;
};

template <size_t N>
void ExpectShownInOrder(const OrderCase (&cases)[N]) {
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunTable table;
    TickerTextRecord text = Line(c.line, {}, false);
    const int end = ArrangeLineForDisplay(text, 0, int(c.line.size()), table.codes());
    EXPECT_EQ(table.Shown(text, 0, end), c.shown);
  }
}

// Arabic and pointed Hebrew words reach the shaper whole and as written (so
// lam and alef make their ligature and the marks sit on their letters);
// the line then places them right to left, numbers in their own order.
// Joiners stay inside a word; direction marks order the line and go.
TEST(LineOrder, WordsOfEveryShapingScriptReachTheShaperWholeAndTakeTheirPlace) {
  if (!TextDirectionAvailable()) GTEST_SKIP() << "this build keeps lines as read";
  const OrderCase cases[] = {
      {"two arabic words read right to left", U"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645",
       U"[\u0639\u0644\u064A\u0643\u0645] [\u0633\u0644\u0627\u0645]"},
      {"arabic with harakat and arabic-indic digits", U"\u0639\u064E\u0627\u0645 \u0662\u0660\u0662\u0664",
       U"\u0662\u0660\u0662\u0664 [\u0639\u064E\u0627\u0645]"},
      {"pointed hebrew with a number", U"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD 12",
       U"12 [\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD]"},
      {"hebrew inside latin", U"on \u05D0\u05D1 now", U"on [\u05D0\u05D1] now"},
      {"a persian word keeps its non-joiner", U"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
       U"[\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645]"},
      {"a hindi word keeps its joiner", U"\u0915\u094D\u200D\u0937 x", U"[\u0915\u094D\u200D\u0937] x"},
      {"joiners outside words go", U"a\u200Db\u200C", U"ab"},
      {"a right-to-left mark orders and goes", U"\u05D0\u05D1 1\u200F 2", U"2 1 [\u05D0\u05D1]"},
      {"a left-to-right mark goes", U"News\u200E 12", U"News 12"},
  };
  ExpectShownInOrder(cases);
  // A word keeps its link and colour wherever it goes.
  RunTable table;
  TickerTextRecord text = Line(U"\u0627\u0628 x", {3, 3, 0, 0}, false);
  for (int p : {0, 1}) text.link[size_t(p)] = 5;
  text.link[3] = 6;
  const int end = ArrangeLineForDisplay(text, 0, 4, table.codes());
  ASSERT_EQ(end, 3);
  EXPECT_EQ(text.colour[0], 3);
  EXPECT_EQ(text.link[0], 5);
  EXPECT_EQ(text.link[2], 6);
}

// Explicit embeddings, overrides, isolates and the Arabic letter mark steer
// the order as the bidi algorithm says, words of shaping scripts taking
// part as their letters would; then they go, so none is ever drawn.
TEST(LineOrder, ExplicitDirectionControlsSteerTheLineAndGo) {
  if (!TextDirectionAvailable()) GTEST_SKIP() << "this build keeps lines as read";
  const OrderCase cases[] = {
      {"right-to-left override of latin", U"x \u202Eabc\u202C y", U"x cba y"},
      {"left-to-right override keeps arabic words as written",
       U"\u202D\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645\u202C",
       U"[\u0633\u0644\u0627\u0645] [\u0639\u0644\u064A\u0643\u0645]"},
      {"right-to-left embedding of numbers", U"\u202B1 2\u202C", U"2 1"},
      {"right-to-left isolate inside latin", U"ab \u20671 2\u2069 c", U"ab 2 1 c"},
      {"first-strong isolate of a hebrew word", U"\u2068\u05D0\u05D1 cd\u2069", U"cd [\u05D0\u05D1]"},
      {"left-to-right isolate inside hebrew", U"\u05D0\u05D1 \u2066ab cd\u2069 \u05D2\u05D3",
       U"[\u05D2\u05D3] ab cd [\u05D0\u05D1]"},
      {"arabic letter mark before digits", U"\u061C1 2", U"2 1"},
      {"arabic letter mark is no part of a word", U"\u061C\u0628\u0627", U"[\u0628\u0627]"},
      {"unmatched pops go", U"ab\u202C\u2069 cd", U"ab cd"},
  };
  ExpectShownInOrder(cases);
}

// A word longer than one shaped picture holds is cut where neither side
// changes its look: before a letter that begins a cluster, never after a
// virama; in Arabic after a letter that joins nothing after it.
TEST(LineOrder, LongWordsAreCutAtSafePoints) {
  struct Case {
    const char* name;
    std::u32string word;
    std::function<bool(char32_t before, char32_t after)> safe;
  } cases[] = {
      {"devanagari conjuncts and vowel signs",
       [] {
         std::u32string w;
         while (w.size() < 130) w += U"\u0915\u094D\u0937\u093F\u0928";  // ksa conjunct with i, then na
         return w;
       }(),
       [](char32_t before, char32_t after) { return before != 0x094D && after != 0x093F && after != 0x094D; }},
      {"arabic letters that join both ways, and alef",
       [] {
         std::u32string w;
         while (w.size() < 130) w += U"\u0628\u0633\u0645\u064E\u0644\u0627";
         return w;
       }(),
       [](char32_t before, char32_t) { return before == 0x0627; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u32string> asked;
    TickerTextRecord text = Line(c.word, {}, false);
    const int end = JoinShapedRuns(text, 0, int(c.word.size()), Same, [&](const std::u32string& run) {
      asked.push_back(run);
      return 0xE000 + int(asked.size());
    });
    ASSERT_EQ(size_t(end), asked.size());
    ASSERT_GE(asked.size(), 3u);
    std::u32string whole;
    for (size_t i = 0; i < asked.size(); ++i) {
      EXPECT_LE(asked[i].size(), kShapedPieceMax);
      if (i > 0) {
        EXPECT_TRUE(c.safe(whole.back(), asked[i][0])) << "cut before piece " << i;
      }
      whole += asked[i];
    }
    EXPECT_EQ(whole, c.word);
  }
}

}  // namespace
