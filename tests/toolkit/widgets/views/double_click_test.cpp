// Double clicks: two quick presses close together in one window are a double
// click only when both reach the same control (and the same line of a list);
// otherwise the second press acts as a press of its own.
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/page_fixture.h"

namespace {

class DoubleClickTest : public kivo::test::PageTest {};

TEST_F(DoubleClickTest, NeedsBothPressesOnTheSameControlAndLine) {
  open();
  // Two buttons 2 pixels apart and a list: neighbours are closer than the
  // distance the window system allows between the presses of a double click.
  kvButton left, right;
  ASSERT_TRUE(left.create("Left,x=20,y=20,xs=80,ys=24"));
  ASSERT_TRUE(right.create("Right,x=102,y=20,xs=80,ys=24"));
  kvListBox list;
  ASSERT_TRUE(list.create("x=20,y=60,xs=200,ys=100,entries=one|two|three"));
  const int rowTop = list.y + 4, row = list.rowHeight();
  const kvView& view = win().standardView();

  struct Press {
    int x, y;
  };
  struct Case {
    const char* what;
    Press first, second;
    int leftFires, rightFires;  // buttons' primary codes
    bool listDouble;            // the list's double-click code
    bool viewDouble;            // the view's double-click code
    int selected;               // the list's line afterwards (-1: not checked)
  };
  const Case cases[] = {
      {"two neighbouring buttons both act", {98, 32}, {104, 32}, 1, 1, false, false, -1},
      {"one button twice acts twice", {60, 32}, {60, 32}, 2, 0, false, true, -1},
      // The view sees two presses on the list: a double click of its own.
      {"two neighbouring lines: the second only selected", {60, rowTop + row - 2}, {60, rowTop + row + 1}, 0, 0,
       false, true, 1},
      {"one line twice is a double click", {60, rowTop + row / 2}, {60, rowTop + row / 2}, 0, 0, true, true, 0},
      {"the empty page twice is a double click", {300, 250}, {300, 250}, 0, 0, false, true, -1},
      {"a button, then the page beside it", {180, 42}, {183, 45}, 0, 1, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    advance_ms(1000);  // nothing before counts
    list.setValue(2);
    posted.clear();
    ctl().click(c.first.x, c.first.y);
    click(c.second.x, c.second.y);
    auto fired_code = [this](int code) { return int(std::count(posted.begin(), posted.end(), code)); };
    EXPECT_EQ(fired_code(left.codes[0]), c.leftFires);
    EXPECT_EQ(fired_code(right.codes[0]), c.rightFires);
    EXPECT_EQ(fired_code(list.codes[0]) > 0, c.listDouble);
    EXPECT_EQ(fired_code(view.codes[7]) > 0, c.viewDouble);
    if (c.selected >= 0) {
      EXPECT_EQ(list.getValue(), c.selected);
    }
  }
}

}  // namespace
