// kvListBox: rows and the scroll bar, selection by pointer, keys and wheel,
// choose boxes, the codes fired and not fired, refills and sorting.
#include "toolkit/widgets/page_fixture.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/controls/listbox.h"

namespace {

using kivo::port::Key;

class ListBoxTest : public kivo::test::PageTest {
 protected:
  // Screen y of the middle of visible row r.
  int row_y(const kvListBox& l, int r) { return l.y + 4 + r * l.rowHeight() + l.rowHeight() / 2; }
  void fill(kvListBox& l, int n) {
    for (int i = 0; i < n; ++i) l.addLine("line %d", i);
  }
};

TEST_F(ListBoxTest, TenLinesInAHundredPixelsShowFiveRowsAndDownScrollsByOne) {
  open();
  kvListBox l;
  ASSERT_TRUE(l.create("x=20,y=20,xs=200,ys=100,font=8x16"));
  fill(l, 10);
  EXPECT_EQ(l.rowHeight(), 16);
  EXPECT_EQ(l.visibleRows(), 5);
  EXPECT_TRUE(l.hasScrollBar());
  EXPECT_EQ(l.vbar.knobSize(), 50);
  click(l.x + 60, row_y(l, 4));
  EXPECT_EQ(l.getValue(), 4);
  EXPECT_EQ(l.top(), 0);
  key(Key::Down);
  EXPECT_EQ(l.getValue(), 5);
  EXPECT_EQ(l.top(), 1);
  EXPECT_EQ(fired(l.codes[14]), 2);
  // The ends hold.
  key(Key::End);
  key(Key::Down);
  EXPECT_EQ(l.getValue(), 9);
  EXPECT_EQ(l.top(), 5);
  key(Key::Home);
  key(Key::Up);
  EXPECT_EQ(l.getValue(), 0);
  EXPECT_EQ(fired(l.codes[14]), 4);
  // A short list has no bar.
  kvListBox few;
  ASSERT_TRUE(few.create("x=250,y=20,xs=100,ys=100,font=8x16,entries=a|b|c"));
  EXPECT_EQ(few.visibleRows(), 3);
  EXPECT_FALSE(few.hasScrollBar());
}

TEST_F(ListBoxTest, TheWheelAndTheScrollBarMoveTheTopLineOnly) {
  open();
  kvListBox l;
  ASSERT_TRUE(l.create("x=20,y=20,xs=200,ys=100,font=8x16"));
  fill(l, 10);
  click(l.x + 60, row_y(l, 0));
  ctl().wheel(-2);
  settle();
  EXPECT_EQ(l.top(), 2);
  ctl().wheel(-9);
  settle();
  EXPECT_EQ(l.top(), 5);
  EXPECT_EQ(l.vbar.knobPosition(), 100);
  EXPECT_EQ(l.getValue(), 0) << "scrolling leaves the selection";
  // The bar's up arrow, released, moves one line back.
  click(l.vbar.x + l.vbar.width / 2, l.vbar.y + 3);
  EXPECT_EQ(l.top(), 4);
  EXPECT_EQ(fired(l.codes[14]), 0) << "line 0 was selected already; scrolling fires nothing";
}

TEST_F(ListBoxTest, ChooseBoxesToggleWithoutSelectingAndTextClicksSelect) {
  open();
  kvListBox l;
  ASSERT_TRUE(l.create("x=20,y=20,xs=200,ys=100,choosebox,markedlines,entries=one|two|three"));
  click(l.x + 8, row_y(l, 1));
  EXPECT_TRUE(l.checked(1));
  EXPECT_EQ(l.lastChecked(), 1);
  EXPECT_EQ(l.getValue(), 0);
  EXPECT_EQ(fired(l.codes[15]), 1);
  EXPECT_EQ(fired(l.codes[14]), 0);
  click(l.x + 60, row_y(l, 2));
  EXPECT_EQ(l.getValue(), 2);
  EXPECT_FALSE(l.checked(2));
  EXPECT_EQ(fired(l.codes[14]), 1);
  // Space toggles the selected line from the keyboard.
  key(Key::Space);
  EXPECT_TRUE(l.checked(2));
  EXPECT_EQ(fired(l.codes[15]), 2);
  // Marked lines: row 0 (even) is tinted, row 1 plain, the selected row blue.
  const int h = l.rowHeight();
  EXPECT_GT(count_colour(l.x + 150, l.y + 4, 40, h, kvlistbox_marked_colour), 0);
  EXPECT_EQ(count_colour(l.x + 150, l.y + 4 + h, 40, h, kvlistbox_marked_colour), 0);
  EXPECT_EQ(count_colour(l.x + 150, l.y + 4 + 2 * h, 40, h, kvlistbox_marked_selected), 40 * h);
}

TEST_F(ListBoxTest, ClicksOnTheSelectedLineFireNothingButADoubleClickFires) {
  open();
  kvListBox l;
  ASSERT_TRUE(l.create("x=20,y=20,xs=200,ys=100,entries=English|German"));
  EXPECT_EQ(l.count(), 2);
  l.setValue(1);
  EXPECT_EQ(fired(l.codes[14]), 0);
  click(l.x + 60, row_y(l, 1));
  EXPECT_EQ(fired(l.codes[14]), 0);
  advance_ms(1000);
  ctl().click(l.x + 60, row_y(l, 1));
  click(l.x + 60, row_y(l, 1));
  EXPECT_EQ(fired(l.codes[0]), 1);
  key(Key::Enter);
  EXPECT_EQ(fired(l.codes[0]), 2);
  // The right button selects the line under the pointer, then fires code 5.
  click(l.x + 60, row_y(l, 0), 3);
  EXPECT_EQ(l.getValue(), 0);
  EXPECT_EQ(fired(l.codes[14]), 1);
  EXPECT_EQ(fired(l.codes[5]), 1);
  std::string text;
  EXPECT_EQ(l.getText(text), 0);
  EXPECT_EQ(text, "English");
  // Beyond the end selects the last line; an empty list reports -1.
  l.setValue(99);
  EXPECT_EQ(l.getValue(), 1);
  l.clearText();
  text = "unchanged";
  EXPECT_EQ(l.getText(text), -1);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(l.getValue(), -1);
}

TEST_F(ListBoxTest, RefillsStartAtTheTopAndSortingCarriesTheChecks) {
  open();
  kvListBox l;
  ASSERT_TRUE(l.create("x=20,y=20,xs=200,ys=60,choosebox"));
  fill(l, 8);
  l.setValue(7);
  EXPECT_GT(l.top(), 0);
  l.beginRefill();
  for (const char* s : {"pear", "Apple", "banana", "apple"}) l.addLine("%s", s);
  l.endRefill();
  EXPECT_EQ(l.top(), 0);
  EXPECT_EQ(l.getValue(), -1) << "nothing selected in a list without the focus";
  l.setChecked(0, true);  // pear
  l.setChecked(3, true);  // apple
  l.sort();
  EXPECT_EQ(l.line(0), "Apple");
  EXPECT_EQ(l.line(1), "apple");
  EXPECT_EQ(l.line(2), "banana");
  EXPECT_EQ(l.line(3), "pear");
  EXPECT_FALSE(l.checked(0));
  EXPECT_TRUE(l.checked(1));
  EXPECT_TRUE(l.checked(3));
  l.setLine(2, "cherry");
  EXPECT_EQ(l.line(2), "cherry");
  EXPECT_EQ(l.line(9), "");
  // A focused list starts a refill with its first line selected.
  l.focus();
  l.beginRefill();
  l.addLine("only");
  l.endRefill();
  EXPECT_EQ(l.getValue(), 0);
}

}  // namespace
