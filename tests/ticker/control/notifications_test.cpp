// The headlines a converted text holds, which of them are new, and the
// notification they make.
#include "ticker/control/notifications.h"

#include <gtest/gtest.h>

namespace {

uint32_t Latin1(int code) { return uint32_t(code); }

TEST(NewsItems, TheFirstLinkOfEachLineIsAnItem) {
  struct Case {
    const char* text;
    std::vector<NewsItem> items;
  };
  const Case cases[] = {
      {"Site: <a href=\"https://a.example/1\">One: first</a>\n<a href=\"https://a.example/2\">Two</a>\n",
       {{"One: first", "https://a.example/1"}, {"Two", "https://a.example/2"}}},
      {"no link here\n<a href=x>  <b>Bold</b> text </a> after\n", {{"Bold text", "x"}}},
      {"<a href='q'>\xE9t\xE9</a>", {{"\xC3\xA9t\xC3\xA9", "q"}}},  // codes as Latin-1
      {"<a href=\"e\"></a>\n<a href=\"f\">   </a>", {}},            // nothing to read
      {"<a href=\"u\">never closed", {{"never closed", "u"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NewsItemsOf(c.text, Latin1), c.items);
  }
  std::string many;
  for (int i = 0; i < 500; ++i) many += "<a href=\"l\">" + std::to_string(i) + "</a>\n";
  EXPECT_EQ(NewsItemsOf(many, Latin1).size(), kNewsItemsMax);
}

TEST(NewsItems, OnlyItemsNotSeenBeforeAreNew) {
  NewsMemory memory;
  const NewsItem a{"A", "1"}, b{"B", "2"}, c{"C", "3"};
  EXPECT_TRUE(TakeNewItems(memory, {a, b}).empty());  // the first look only remembers
  EXPECT_TRUE(TakeNewItems(memory, {b, a}).empty());
  EXPECT_EQ(TakeNewItems(memory, {c, a, b}), (std::vector<NewsItem>{c}));
  EXPECT_TRUE(TakeNewItems(memory, {c, a}).empty());  // gone ones are not news either
  EXPECT_EQ(TakeNewItems(memory, {b, c}), (std::vector<NewsItem>{b}));  // one that comes back is
}

TEST(NewsItems, SeveralNewHeadlinesMakeOneNotification) {
  const NotificationText one = NotificationFor({{"Rain", "https://w/1"}}, "Weather", 0);
  EXPECT_EQ(one.summary, "Rain");
  EXPECT_EQ(one.body, "Weather");
  EXPECT_EQ(one.link, "https://w/1");
  const NotificationText three = NotificationFor({{"Rain", "l1"}, {"Sun", "l2"}, {"Snow", "l3"}}, "Weather", 0);
  EXPECT_EQ(three.summary, "3 new headlines from Weather");
  EXPECT_EQ(three.body, "Rain");
  EXPECT_EQ(three.link, "l1");
  EXPECT_EQ(NotificationFor({{"a", ""}, {"b", ""}}, "Wetter", 1).summary, "2 neue Schlagzeilen von Wetter");
}

}  // namespace
