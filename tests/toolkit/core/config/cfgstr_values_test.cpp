// Configuration strings: escaping, formatting, splitting, lookups and the
// value grammars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/config/cfgstr.h"

namespace {

using Tokens = kvcfgstr_tokens;

TEST(CfgStrEscape, DoublesPercentSignsThatAreNoConversions) {
  struct Case {
    const char* format;
    const char* escaped;
  } cases[] = {
      {"x=50%,y=%d", "x=50%%,y=%d"},
      {"xs=40%", "xs=40%%"},           // at the end of the text
      {"a% b", "a%% b"},               // before a blank
      {"%s,%06x,%d", "%s,%06x,%d"},    // conversions stay
      {"y=83%>", "y=83%%>"},
      {"%%d", "%%%d"},                 // the first is followed by '%'
      {"50%\xE9", "50%%\xE9"},         // a byte from 128 up
      {"%n", "%%n"},                   // never a store
      {"%5n %ln %1$hn", "%%5n %%ln %%1$hn"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(kvcfgstr_escape(c.format), c.escaped) << c.format;
  std::string out;
  kvcfgstr_escape(out, "x=1%");
  EXPECT_EQ(out, "x=1%%");
}

TEST(CfgStrFormat, FormatsWithArgumentsAndKeepsLiteralPercentSigns) {
  EXPECT_EQ(kvcfgstr_format("x=50%,y=%d", 7), "x=50%,y=7");
  EXPECT_EQ(kvcfgstr_process("x=50%,y=%d", 7), (Tokens{"x=50%", "y=7"}));
  EXPECT_EQ(kvcfgstr_format("%s,xs=%d%", "info", 30), "info,xs=30%");
  EXPECT_EQ(kvcfgstr_format("n=%n"), "n=%n");
}

TEST(CfgStrFormat, CutsLongResultsAtTheTextLimit) {
  std::string big(5000, 'a');
  std::string s = kvcfgstr_format("%s,end", big.c_str());
  EXPECT_EQ(s.size(), kvcfgstr_max_text);
  Tokens t = kvcfgstr_process("%s,end", big.c_str());
  ASSERT_EQ(t.size(), 1u);  // ",end" was cut off with the rest
  EXPECT_EQ(t[0].size(), kvcfgstr_max_token);
}

TEST(CfgStrSplit, SplitsAtEveryCommaVerbatim) {
  Tokens t;
  kvcfgstr_split("", t);
  EXPECT_TRUE(t.empty());
  kvcfgstr_split("OK, x = 25% ,,default,", t);
  EXPECT_EQ(t, (Tokens{"OK", " x = 25% ", "", "default", ""}));
  Tokens* heap = kvcfgstr_split_alloc("a,b");
  EXPECT_EQ(*heap, (Tokens{"a", "b"}));
  kvcfgstr_free(heap);
}

TEST(CfgStrLeftover, CollectsUnconsumedTokensEachAfterAComma) {
  Tokens t = {"caption", "url=http://x.org/A", "", "extra"};
  EXPECT_EQ(kvcfgstr_leftover(t, 1), ",url=http://x.org/A,extra");
  EXPECT_EQ(kvcfgstr_leftover(t, 0), ",caption,url=http://x.org/A,extra");
  EXPECT_EQ(kvcfgstr_leftover(Tokens{"a", ""}, 1), "");
  Tokens many(600, "abcd");
  EXPECT_EQ(kvcfgstr_leftover(many, 0).size(), kvcfgstr_max_text);
}

TEST(CfgStrFlag, ConsumesEveryMatchingToken) {
  Tokens t = {"x", "Marked Lines", "markedlines", "markedlinesx"};
  bool flag = false;
  kvcfgstr_flag(t, 1, "markedlines", flag);
  EXPECT_TRUE(flag);
  EXPECT_EQ(t, (Tokens{"x", "", "", "markedlinesx"}));
  bool other = false;
  kvcfgstr_flag(t, 0, "choosebox", other);
  EXPECT_FALSE(other);
}

TEST(CfgStrLookup, FindsNamesAsSubstringsIgnoringCase) {
  const char* text = "win,MAXXSIZE=300,url=http://Host/Path,xoffset=12";
  EXPECT_TRUE(kvcfgstr_lookup_flag(text, "maxxs"));
  EXPECT_TRUE(kvcfgstr_lookup_flag(text, "Url"));
  EXPECT_FALSE(kvcfgstr_lookup_flag(text, "nostdout"));
  EXPECT_EQ(kvcfgstr_lookup_int(text, "maxxsize", 5), 300);
  EXPECT_EQ(kvcfgstr_lookup_int(text, "xoffset", 5), 12);
  EXPECT_EQ(kvcfgstr_lookup_int(text, "yoffset", 5), 5);
  std::string url = "unchanged";
  ASSERT_TRUE(kvcfgstr_lookup_text(text, "url", url));
  EXPECT_EQ(url, "http://Host/Path");  // the case as written
  std::string start = "unchanged";
  EXPECT_FALSE(kvcfgstr_lookup_text(text, "start", start));
  EXPECT_EQ(start, "unchanged");
  std::string flagonly;
  ASSERT_TRUE(kvcfgstr_lookup_text("a,nobutton", "nobutton", flagonly));
  EXPECT_EQ(flagonly, "");
}

TEST(CfgStrValues, Integers) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"12", 12},   {"-5", -5}, {"+7", 7},     {"12abc", 12},
               {"abc", 0},   {"", 0},    {"- 3", 0},    {"99999999999", 2147483647},
               {"-99999999999", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(kvcfgstr_int(c.text), c.value) << c.text;
  EXPECT_DOUBLE_EQ(kvcfgstr_real("2.5"), 2.5);
  EXPECT_DOUBLE_EQ(kvcfgstr_real("-.5x"), -0.5);
  EXPECT_DOUBLE_EQ(kvcfgstr_real("1e2"), 100);
  EXPECT_DOUBLE_EQ(kvcfgstr_real("nan"), 0);
  EXPECT_DOUBLE_EQ(kvcfgstr_real("inf"), 0);
}

TEST(CfgStrValues, ColoursByHexNameAndPlainHex) {
  struct Case {
    const char* text;
    int value;  // 0x12345678: expected to stay unchanged
  } cases[] = {
      {"ff0000", 0xFF0000},         {"0xff0000", 0xFF0000},   {"LightRed", 0xFF0000},
      {"bgcolor=lightred", 0xFF0000}, {"bgcolor=", 0x12345678}, {"", 0x12345678},
      {"none", -1},                 {"off", -1},              {"ff8000", 0xFF8000},
      {"transparent", 0x0000FF},    {"grey", 0xD0D0D0},       {"brown", 0x808000},
      {"fuchsia", 0x12345678},      {"0xzz", 0x12345678},     {"12 34", 0x12345678},
  };
  for (const auto& c : cases) {
    int colour = 0x12345678;
    kvcfgstr_color(c.text, colour);
    EXPECT_EQ(colour, c.value) << c.text;
  }
  int count = 0;
  const kvcfgstr_colorname* names = kvcfgstr_colornames(&count);
  EXPECT_EQ(count, 20);
  EXPECT_STREQ(names[2].name, "black");
  EXPECT_EQ(kvcfgstr_standardcolor(0), 0x000000);
  EXPECT_EQ(kvcfgstr_standardcolor(4), 0x800000);
  EXPECT_EQ(kvcfgstr_standardcolor(9), 0x0000FF);
  EXPECT_EQ(kvcfgstr_standardcolor(15), 0xFFFFFF);
  EXPECT_EQ(kvcfgstr_standardcolor(16), -1);
}

TEST(CfgStrValues, ValuesWithUnits) {
  struct Case {
    const char* text;
    double value;
    int unit;
  } cases[] = {
      {"x=50%", 50, KVCFG_UNIT_PERCENT},      {"x = 50 %", 50, KVCFG_UNIT_PERCENT},
      {"xs=12.5percent", 12.5, KVCFG_UNIT_PERCENT}, {"xs=12pix", 12, KVCFG_UNIT_PIXEL},
      {"y=30Pixel", 30, KVCFG_UNIT_PIXEL},    {"y=7", 7, KVCFG_UNIT_NONE},
      {"y=3px", 3, KVCFG_UNIT_NONE},          {"y=", 0, KVCFG_UNIT_NONE},
      {"x=1e300%", kvcfgstr_max_real, KVCFG_UNIT_PERCENT},
  };
  for (const auto& c : cases) {
    int unit = -1;
    EXPECT_DOUBLE_EQ(kvcfgstr_unitvalue(c.text, &unit), c.value) << c.text;
    EXPECT_EQ(unit, c.unit) << c.text;
  }
  EXPECT_EQ(kvcfgstr_intvalue("minxs=-7.9%"), -7);
  EXPECT_EQ(kvcfgstr_intvalue("minxs=7.9"), 7);
}

TEST(CfgStrValues, HotKeys) {
  struct Case {
    const char* text;
    int key;
  } cases[] = {{"a", 'a'}, {"Q", 'Q'}, {"space", 32}, {"RETURN", 10}, {"f1", 305},
               {"F12", 316}, {"f5", 309}};
  for (const auto& c : cases) EXPECT_EQ(kvcfgstr_hotkey(c.text), c.key) << c.text;
  for (const char* bad : {"ctrl+a", "f13", "f0", "f01", ""}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(kvcfgstr_hotkey(bad), 0) << bad;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("complex hotkey not fully supported yet ! (kvcfgstr_btnattr) \"") + bad +
                  "\"\n");
  }
}

TEST(CfgStrValues, ListsSplitAtBars) {
  std::vector<std::string> items = {"old"};
  EXPECT_EQ(kvcfgstr_list("one|two||four", items), 4);
  EXPECT_EQ(items, (std::vector<std::string>{"one", "two", "", "four"}));
  EXPECT_EQ(kvcfgstr_list("", items), 0);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(kvcfgstr_list("a|b|c|d", items, 2), 2);
  EXPECT_EQ(items, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
