// kvEdit: typing and line breaks, moving and selecting by keys and pointer,
// word wrapping and scrolling, the clipboard, undo, the context menu, the
// editor attributes.
#include "toolkit/widgets/dialog_fixture.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/services/services.h"
#include "toolkit/widgets/controls/edit.h"

namespace {

using kivo::port::Key;
using kivo::test::Script;

class EditTest : public kivo::test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    open(500, 400);
  }
  void make(kvEdit& e, const char* conf) {
    ASSERT_TRUE(e.create("x=10,y=10,%s", conf));
    e.focus();
    settle();
  }
  // Screen point of (line, col) for the built-in 6x13 font in an editor
  // whose text starts at (x + 5, y + 5) and is not scrolled.
  int px(const kvEdit& e, int col) { return e.x + 5 + col * 6 + 1; }
  int py(const kvEdit& e, int row) { return e.y + 5 + row * 13 + 6; }
  void ctrl_key(Key k, bool shift = false) {
    ctl().key(Key::Ctrl, true);
    key(k, shift);
    ctl().key(Key::Ctrl, false);
    settle();
  }
};

TEST_F(EditTest, TypingBreaksLinesIndentsAndFiresOnEveryChange) {
  kvEdit e;
  make(e, "xs=300,ys=200,autoindent");
  type("if x:\n\tgo\nend");
  EXPECT_EQ(e.getText(), "if x:\n\tgo\n\tend");
  EXPECT_EQ(fired(e.codes[14]), 13);
  EXPECT_TRUE(e.changed());
  // Backspace at a line start joins the lines; Delete at a line end too.
  key(Key::Home);
  type("\b");
  EXPECT_EQ(e.getText(), "if x:\n\tgo\tend");
  key(Key::Up);
  key(Key::End);
  key(Key::Delete);
  EXPECT_EQ(e.getText(), "if x:\tgo\tend");
  EXPECT_EQ(e.lineCount(), 1);
  // Setting the text fires nothing and clears the changed mark.
  e.setText("a\r\nb\rc");
  EXPECT_EQ(e.getText(), "a\nb\nc");
  EXPECT_FALSE(e.changed());
  EXPECT_EQ(fired(e.codes[14]), 15);
}

TEST_F(EditTest, KeysMoveKeepTheColumnAndShiftSelectsAcrossLines) {
  kvEdit e;
  make(e, "xs=300,ys=200");
  e.setText("abcdef\nxy\nlonger line");
  e.setCursor({0, 5});
  key(Key::Down);
  EXPECT_EQ(e.cursor(), (kvTextPos{1, 2}));
  key(Key::Down);
  EXPECT_EQ(e.cursor(), (kvTextPos{2, 5})) << "the column of the first line comes back";
  key(Key::Up, true);
  key(Key::Up, true);
  EXPECT_EQ(e.selectedText(), "f\nxy\nlonge");
  ctrl_key(Key::End);
  EXPECT_EQ(e.cursor(), (kvTextPos{2, 11}));
  ctrl_key(Key::Home, true);
  EXPECT_EQ(e.selectedText(), e.getText());
  // Typing replaces the selection; Left collapses to its start.
  type("Z");
  EXPECT_EQ(e.getText(), "Z");
}

TEST_F(EditTest, WordBreakWrapsRowsWithoutChangingTheText) {
  kvEdit e;
  // 20 characters per row: 6 * 20 = 120 pixels of text.
  make(e, "xs=130,ys=120,wordbreak,noborder");
  e.setText("the quick brown fox jumps over the lazy dog");
  EXPECT_EQ(e.rowCount(), 3);
  EXPECT_EQ(e.getText(), "the quick brown fox jumps over the lazy dog");
  // Down moves by rows, within the one line.
  e.setCursor({0, 4});
  key(Key::Down);
  EXPECT_EQ(e.cursor().line, 0);
  EXPECT_EQ(e.cursor().col, 20 + 4);
  // Wrapped text never scrolls sideways.
  key(Key::End);
  EXPECT_EQ(e.leftPixel(), 0);
}

TEST_F(EditTest, LongTextsScrollToTheCursorAndTheWheelScrolls) {
  kvEdit e;
  make(e, "xs=200,ys=80");
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
  text += std::string(100, 'w');
  e.setText(text.c_str());
  EXPECT_EQ(e.topRow(), 0);
  ctrl_key(Key::End);
  EXPECT_EQ(e.topRow(), 31 - e.visibleRows());
  EXPECT_GT(e.leftPixel(), 0) << "the long last line scrolled sideways";
  ctl().move_pointer(e.x + 20, e.y + 20);
  ctl().wheel(2);
  settle();
  EXPECT_EQ(e.topRow(), 31 - e.visibleRows() - 2 * kvedit_wheel_rows);
  // The vertical bar's up arrow, released, scrolls one row.
  const int before = e.topRow();
  click(e.vbar.x + e.vbar.width / 2, e.vbar.y + 3);
  EXPECT_EQ(e.topRow(), before - 1);
}

TEST_F(EditTest, ThePointerPlacesTheCursorDragsAndDoubleClickSelectsAWord) {
  kvEdit e;
  make(e, "xs=300,ys=200");
  e.setText("hello world\nsecond line");
  click(px(e, 3), py(e, 1));
  EXPECT_EQ(e.cursor(), (kvTextPos{1, 3}));
  ctl().move_pointer(px(e, 6), py(e, 0));
  ctl().press(1);
  ctl().move_pointer(px(e, 2), py(e, 1));
  ctl().move_pointer(px(e, 4), py(e, 1));
  ctl().release(1);
  settle();
  EXPECT_EQ(e.selectedText(), "world\nseco");
  advance_ms(1000);
  ctl().click(px(e, 8), py(e, 0));
  click(px(e, 8), py(e, 0));
  EXPECT_EQ(e.selectedText(), "world");
}

TEST_F(EditTest, ClipboardKeysAndUndoRedo) {
  kvEdit e;
  make(e, "xs=300,ys=200");
  type("one two");
  key(Key::Left, true);
  key(Key::Left, true);
  key(Key::Left, true);
  ctrl('x');
  EXPECT_STREQ(kvclipboard_get(), "two");
  EXPECT_EQ(e.getText(), "one ");
  kvclipboard_set("a\r\nb");
  ctrl('v');
  EXPECT_EQ(e.getText(), "one a\nb");
  ctrl('z');
  EXPECT_EQ(e.getText(), "one ");
  ctrl('z');
  EXPECT_EQ(e.getText(), "one two");
  ctrl('z');
  EXPECT_EQ(e.getText(), "") << "the typed word is one step";
  ctrl('y');
  ctrl('y');
  EXPECT_EQ(e.getText(), "one ");
  EXPECT_EQ(e.cursor(), (kvTextPos{0, 4}));
}

TEST_F(EditTest, TheContextMenuOffersWhatTheSelectionAllows) {
  kvEdit e;
  make(e, "xs=300,ys=200");
  e.setText("some text");
  const int line = kvfont_height(-1) + 8;
  kivo::port::headless::WindowInfo menu;
  Script s;
  s.then(20, [&] {
    menu = dialog();
    click_in_dialog(20, 1 + line + 4 + line / 2);  // "Select All", after Paste and the separator
  });
  click(px(e, 2), py(e, 0), 3);
  EXPECT_EQ(menu.client.height, 2 * line + 4 + 2);
  EXPECT_EQ(e.selectedText(), "some text");
  Script cut;
  cut.then(20, [&] {
    menu = dialog();
    click_in_dialog(20, 1 + line / 2);  // "Cut"
  });
  click(px(e, 2), py(e, 0), 3);
  EXPECT_EQ(menu.client.height, 4 * line + 4 + 2);
  EXPECT_EQ(e.getText(), "");
  EXPECT_STREQ(kvclipboard_get(), "some text");
}

TEST_F(EditTest, AttributesSizeNumbersAndColours) {
  kvEdit sized;
  ASSERT_TRUE(sized.create("x=10,y=10,lines=5,columns=20"));
  EXPECT_EQ(sized.height, 5 * 13 + 10);
  EXPECT_EQ(sized.width, 20 * 6 + 10 + guimetrics("scrollbarwidth"));
  sized.destroy();
  kvEdit e;
  make(e, "xs=300,ys=100,showlinenumbers,colored,noborder,textcolor=000000,tabs=4");
  type("ab\tc");
  EXPECT_EQ(e.getText(), "ab\tc");
  // Tab stops every 4 cells: "c" starts in cell 4, after the margin of
  // two digit cells and 2 pixels.
  const int left = e.x + 3 + 2 * 6 + 2;
  EXPECT_GT(count_colour(left + 4 * 6, e.y + 3, 6, 13, 0x000000), 0);
  EXPECT_EQ(count_colour(left + 2 * 6, e.y + 3, 12, 13, 0x000000), 0);
  // Colour the "b" red.
  e.setCursor({0, 1});
  key(Key::Right, true);
  e.setTextColour(0xFF0000);
  e.setCursor({0, 0});
  EXPECT_GT(count_colour(left + 6, e.y + 3, 6, 13, 0xFF0000), 0);
  EXPECT_EQ(count_colour(left, e.y + 3, 6, 13, 0xFF0000), 0);
}

}  // namespace
