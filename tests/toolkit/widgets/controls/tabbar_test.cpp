// kvTabBar: tabs from the configuration, selection by click and by the
// application, the firing rule and both drawing styles.
#include "toolkit/widgets/control_fixture.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/controls/tabbar.h"

namespace {

using kivo::port::Key;

class TabBarTest : public kivo::test::ControlTest {
 protected:
  // Screen x in the middle of tab i.
  int middle(const kvTabBar& bar, int i) { return bar.x + (bar.tabs[size_t(i)].left + bar.tabs[size_t(i)].right) / 2; }
};

TEST_F(TabBarTest, TabsTakeTheirLabelsWidthAndTheBarTheirSum) {
  kvTabBar bar;
  bar.create("tabs=Messages|Settings|Help & Info|A,x=10,y=10");
  ASSERT_EQ(bar.count(), 4);
  EXPECT_EQ(bar.tabs[2].label, "Help & Info");
  int sum = 20;
  for (const kvTab& t : bar.tabs) {
    EXPECT_EQ(t.width, std::max(60, kvfont_textwidth(bar.font, t.label.c_str()) + 10)) << t.label;
    EXPECT_EQ(t.right - t.left, t.width);
    sum += t.width;
  }
  EXPECT_EQ(bar.tabs[3].width, 60);
  EXPECT_EQ(bar.tabs[1].left, bar.tabs[0].right + 2);
  EXPECT_EQ(bar.width, sum);
  EXPECT_EQ(bar.height, kvfont_height(bar.font) + 8);
  EXPECT_EQ(bar.selected(), 0);
  EXPECT_EQ(bar.style, 1);

  kvTabBar numbered;
  numbered.create("tabs=A|B,autonumber=1,greystyle,x=10,y=50");
  EXPECT_EQ(numbered.tabs[0].label, "A [1]");
  EXPECT_EQ(numbered.tabs[1].label, "B [2]");
  EXPECT_EQ(numbered.style, 2);
}

TEST_F(TabBarTest, ClickingANewTabFiresOnceAndTheSelectedOneNothing) {
  kvTabBar bar;
  bar.create("tabs=Messages|Settings|Help & Info,x=10,y=10,style=2");
  const int ty = bar.y + bar.height / 2;
  ctl().click(middle(bar, 1), ty);
  EXPECT_EQ(count(events(), bar.codes[0]), 1);
  EXPECT_EQ(bar.selected(), 1);
  ctl().click(middle(bar, 1), ty);
  EXPECT_EQ(count(events(), bar.codes[0]), 0);
  // Between two tabs: nothing.
  ctl().click(bar.x + bar.tabs[1].right + 1, ty);
  EXPECT_EQ(count(events(), bar.codes[0]), 0);
  EXPECT_EQ(bar.selected(), 1);
  // No tab selected: the next click on any tab fires.
  bar.select(-1);
  EXPECT_EQ(bar.selected(), -1);
  EXPECT_EQ(events().size(), 0u);
  ctl().click(middle(bar, 1), ty);
  EXPECT_EQ(count(events(), bar.codes[0]), 1);
  // The keyboard moves to the neighbour.
  ctl().tap(Key::Right);
  EXPECT_EQ(count(events(), bar.codes[0]), 1);
  EXPECT_EQ(bar.selected(), 2);
  ctl().tap(Key::Right);
  EXPECT_EQ(count(events(), bar.codes[0]), 0);
  // Grey: no reaction.
  bar.disable();
  ctl().click(middle(bar, 0), ty);
  EXPECT_EQ(count(events(), bar.codes[0]), 0);
}

TEST_F(TabBarTest, SelectingPastTheLastTabSelectsTheLast) {
  kvTabBar bar;
  bar.create("tabs=1|2|3|4|5|6|7,x=0,y=0");
  bar.select(9);
  EXPECT_EQ(bar.selected(), 6);
  bar.select(2);
  EXPECT_EQ(bar.selected(), 2);
  int selected = 0;
  for (const kvTab& t : bar.tabs) selected += t.selected;
  EXPECT_EQ(selected, 1);
}

TEST_F(TabBarTest, TheSelectedTabStandsOutInBothStyles) {
  for (const char* style : {"style=2", "style=1"}) {
    kvTabBar bar;
    bar.create("tabs=First|Second,x=10,y=10,%s", style);
    settle();
    // Style 2 darkens the selected tab's gradient, style 1 outlines it in blue.
    auto marked = [&](int c) { return bar.style == 2 ? (c & 0xFF) < 0xA0 && c != 0 : c == 0x0023B1; };
    auto in_tab = [&](int i) {
      const kvTab& t = bar.tabs[size_t(i)];
      return matching(bar.x + t.left + 1, bar.y, t.width - 2, bar.height, marked);
    };
    EXPECT_GT(in_tab(0), 10) << style;
    EXPECT_EQ(in_tab(1), 0) << style;
    bar.select(1);
    settle();
    EXPECT_EQ(in_tab(0), 0) << style;
    EXPECT_GT(in_tab(1), 10) << style;
    bar.destroy();
  }
}

}  // namespace
