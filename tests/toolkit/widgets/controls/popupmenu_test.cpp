// popupMenu: numbering of the entries, the ways to end it (click, Escape,
// click outside, keys, quitting), its size and place, and the hand-over
// between the menus of a menu bar.
#include "toolkit/widgets/dialog_fixture.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/controls/popupmenu.h"

namespace {

using kivo::port::Key;
using kivo::test::Script;

class PopupMenuTest : public kivo::test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    open();
  }
  // Client y of the middle of entry row i (rows of line height + 8, separators 4).
  int row_middle(const std::vector<int>& heights, int i) {
    int y = 1;
    for (int k = 0; k < i; ++k) y += heights[size_t(k)];
    return y + heights[size_t(i)] / 2;
  }
  const int line = kvfont_height(-1) + 8;
  const std::vector<int> rows{line, line, line, 4, line};
};

TEST_F(PopupMenuTest, SelectAllIsEntryFourAndItsTextComesBack) {
  Script s;
  s.then(20, [&] { click_in_dialog(20, row_middle(rows, 4)); });
  std::string chosen = "old";
  EXPECT_EQ(popupMenu(chosen, "entries=Cut|Copy|Paste|-|Select All"), 4);
  EXPECT_EQ(chosen, "Select All");
  // A click on the separator chooses nothing; the menu stays.
  Script t;
  t.then(20, [&] { click_in_dialog(20, row_middle(rows, 3)); }).then(20, [&] {
    click_in_dialog(20, row_middle(rows, 0));
  });
  EXPECT_EQ(popupMenu("entries=Cut|Copy|Paste|-|Select All"), 1);
  EXPECT_TRUE(t.finished());
}

TEST_F(PopupMenuTest, EscapeAClickOutsideAndQuittingChooseNothing) {
  Script esc;
  esc.then(20, [&] { ctl().tap(Key::Escape); });
  std::string chosen = "old";
  EXPECT_EQ(popupMenu(chosen, "entries=One|Two"), 0);
  EXPECT_EQ(chosen, "");
  Script outside;
  outside.then(20, [&] { ctl().click(5, 290); });
  EXPECT_EQ(popupMenu("entries=One|Two,x=100,y=100"), 0);
  Script quit;
  quit.then(20, [&] { kvquit(); });
  EXPECT_EQ(popupMenu("entries=One|Two"), 0);
}

TEST_F(PopupMenuTest, KeysMoveOverSeparatorsAndEnterChooses) {
  Script s;
  s.then(20, [&] {
    for (int i = 0; i < 4; ++i) ctl().tap(Key::Down);
    ctl().tap(Key::Up);
    ctl().tap(Key::Enter);
  });
  EXPECT_EQ(popupMenu("entries=Cut|Copy|Paste|-|Select All"), 3);
}

TEST_F(PopupMenuTest, TheMenuIsCentredOnThePointerAndSizedByItsEntries) {
  ctl().move_pointer(300, 200);
  kivo::port::headless::WindowInfo seen;
  Script s;
  s.then(20, [&] {
    seen = dialog();
    ctl().tap(Key::Escape);
  });
  popupMenu("entries=A rather long entry|-|B");
  const int w = kvfont_textwidth(-1, "A rather long entry") + 25;
  EXPECT_EQ(seen.client.width, w);
  EXPECT_EQ(seen.client.height, 2 * line + 4 + 2);
  EXPECT_EQ(seen.client.x, 300 - w / 2);
  EXPECT_EQ(seen.client.y, 200);
  // Small menus are at least 80 x 15; none leaves the screen.
  ctl().move_pointer(1915, 1075);
  Script t;
  t.then(20, [&] {
    seen = dialog();
    ctl().tap(Key::Escape);
  });
  popupMenu("entries=x");
  EXPECT_EQ(seen.client.width, kvpopupmenu_min_width);
  EXPECT_EQ(seen.client.x + seen.client.width, 1920);
  EXPECT_EQ(seen.client.y + seen.client.height, 1080);
}

TEST_F(PopupMenuTest, AMenuOfAMenuBarClosesWhenThePointerReachesItsNeighbour) {
  struct Bar {
    int asked = 0;
    static intptr_t message(intptr_t object, int code, intptr_t x, intptr_t, intptr_t, intptr_t, intptr_t,
                            intptr_t, intptr_t, intptr_t) {
      auto* bar = reinterpret_cast<Bar*>(object);
      if (code != KV_MSG_MENUBAR) return 0;
      ++bar->asked;
      return x >= 200;  // the neighbouring menu's button
    }
  } bar;
  Script s;
  s.then(20, [&] { ctl().move_pointer(150, 5); }).then(20, [&] { ctl().move_pointer(210, 5); });
  std::string chosen;
  EXPECT_EQ(popupMenuFor(&Bar::message, reinterpret_cast<intptr_t>(&bar), chosen, "entries=Open|Save,x=100,y=20"), 0);
  EXPECT_EQ(bar.asked, 2);
}

}  // namespace
