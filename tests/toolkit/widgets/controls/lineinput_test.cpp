// kvLineInput: typing, the length limit, passwords, Enter, selection by keys
// and pointer, the clipboard keys, scrolling of long texts, the cursor.
#include "toolkit/widgets/page_fixture.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/services/services.h"
#include "toolkit/widgets/controls/lineinput.h"

namespace {

using kivo::port::Key;

class LineInputTest : public kivo::test::PageTest {
 protected:
  // A field at (10, 10) with the given configuration, focused by a click.
  void make(kvLineInput& f, const char* conf, int fx = 10, int fy = 10) {
    ASSERT_TRUE(f.create("x=%d,y=%d,%s", fx, fy, conf));
    click(f.x + f.width - 6, f.y + f.height / 2);
    ASSERT_TRUE(f.hasFocus());
  }
  static constexpr int kCell = 6;  // the built-in 6x13 font
};

TEST_F(LineInputTest, TypingEditsAtTheCursorAndFiresTheInputCodeEachTime) {
  open();
  kvLineInput f;
  make(f, "xs=200");
  EXPECT_EQ(f.height, kvfont_height(f.font) + 8);
  type("helo");
  key(Key::Left);
  type("l");
  key(Key::End);
  type("!");
  EXPECT_EQ(f.getText(), "hello!");
  type("\b");
  key(Key::Home);
  key(Key::Delete);
  EXPECT_EQ(f.getText(), "ello");
  EXPECT_EQ(fired(f.codes[14]), 8);
  // Characters of the code page are typed; control codes and Up are not.
  ctl().type(0xE9);    // é
  ctl().type(0x20AC);  // € is code 128
  settle();
  key(Key::Up);
  EXPECT_EQ(f.getText(), "\xE9\x80" "ello");
  EXPECT_EQ(f.getValue(), 0);
  f.setValue(-42);
  EXPECT_EQ(f.getText(), "-42");
  EXPECT_EQ(f.getValue(), -42);
  EXPECT_EQ(f.cursor(), 3);
  EXPECT_EQ(fired(f.codes[14]), 10) << "setting the text fires nothing";
}

TEST_F(LineInputTest, TheLengthLimitRefusesCharactersButStillFires) {
  open();
  kvLineInput f;
  make(f, "maxlen=3");
  type("abcd");
  EXPECT_EQ(f.getText(), "abc");
  EXPECT_EQ(fired(f.codes[14]), 4);
  // Pasting keeps to the limit as well; a selection makes room.
  kvclipboard_set("XYZ");
  key(Key::Left, true);
  ctrl('v');
  EXPECT_EQ(f.getText(), "abX");
}

TEST_F(LineInputTest, APasswordShowsStarsAndNeverReachesTheClipboard) {
  open();
  kvLineInput secret, plain;
  make(secret, "xs=120,password");
  type("abc");
  make(plain, "xs=120,keepfocus", 10, 50);
  type("***");
  key(Key::Escape);  // no cursor in either
  EXPECT_EQ(secret.getText(), "abc");
  EXPECT_EQ(pixels(10, 10, 120, secret.height), pixels(10, 50, 120, plain.height));
  kvclipboard_set("before");
  secret.focus();
  ctrl('a');
  ctrl('c');
  ctrl('x');
  EXPECT_STREQ(kvclipboard_get(), "before");
  EXPECT_EQ(secret.getText(), "abc");
}

TEST_F(LineInputTest, EnterMovesTheFocusOnUnlessTheFieldKeepsIt) {
  open();
  kvLineInput first, keeper, last;
  make(first, "xs=100");
  make(keeper, "xs=100,keepfocus", 10, 40);
  ASSERT_TRUE(last.create("x=10,y=70,xs=100"));
  first.focus();
  key(Key::Enter);
  EXPECT_TRUE(keeper.hasFocus());
  EXPECT_FALSE(first.hasFocus());
  EXPECT_EQ(fired(first.codes[0]), 0);
  key(Key::Enter);
  EXPECT_TRUE(keeper.hasFocus());
  EXPECT_EQ(fired(keeper.codes[0]), 1);
  // Tab still moves on from a field that keeps the focus on Enter.
  key(Key::Tab);
  EXPECT_TRUE(last.hasFocus());
}

TEST_F(LineInputTest, ShiftSelectionCutLeavesTheRestOfTheText) {
  open();
  kvLineInput f;
  make(f, "xs=200");
  type("Hello world");
  key(Key::Left, true);
  key(Key::Left, true);
  key(Key::Left, true);
  EXPECT_EQ(f.selectedText(), "rld");
  ctrl('x');
  EXPECT_STREQ(kvclipboard_get(), "rld");
  EXPECT_EQ(f.getText(), "Hello wo");
  // Copy keeps the text; typing replaces the selection.
  key(Key::Home);
  key(Key::Right, true);
  ctrl('c');
  EXPECT_STREQ(kvclipboard_get(), "H");
  type("J");
  EXPECT_EQ(f.getText(), "Jello wo");
  // Moving without Shift drops the selection.
  key(Key::End, true);
  key(Key::Left);
  EXPECT_FALSE(f.hasSelection());
  // Pasted line breaks become blanks in a one-line field.
  kvclipboard_set("a\r\nb\nc");
  ctrl('v');
  EXPECT_EQ(f.getText(), "Jello wa b co");
}

TEST_F(LineInputTest, ThePointerPlacesTheCursorDragsASelectionAndDoubleClickSelectsAll) {
  open();
  kvLineInput f;
  ASSERT_TRUE(f.create("x=10,y=10,xs=200,default=abcdefgh"));
  const int left = f.x + 4, mid = f.y + f.height / 2;
  // A press a bit right of the boundary after "ab" lands on it.
  click(left + 2 * kCell + 2, mid);
  EXPECT_TRUE(f.hasFocus());
  EXPECT_EQ(f.cursor(), 2);
  EXPECT_FALSE(f.hasSelection());
  ctl().move_pointer(left + 1 * kCell, mid);
  ctl().press(1);
  ctl().move_pointer(left + 5 * kCell, mid);
  ctl().release(1);
  settle();
  EXPECT_EQ(f.selectedText(), "bcde");
  advance_ms(1000);  // well apart from the next clicks
  ctl().click(left + 3, mid);
  click(left + 3, mid);
  EXPECT_EQ(f.selectedText(), "abcdefgh");
  // A grey field ignores the pointer and the keys.
  f.disable();
  click(left + 3, mid);
  type("x");
  EXPECT_EQ(f.getText(), "abcdefgh");
}

TEST_F(LineInputTest, ATextWiderThanTheFieldScrollsToKeepTheCursorVisible) {
  open();
  kvLineInput f;
  make(f, "xs=60,noborder");  // room for (60 - 8) / 6 = 8 characters
  type("0123456789ABCDEF");
  EXPECT_EQ(f.firstVisible(), 16 - 8);
  key(Key::Home);
  EXPECT_EQ(f.firstVisible(), 0);
  for (int i = 0; i < 9; ++i) key(Key::Right);
  EXPECT_EQ(f.firstVisible(), 1);
  // Deleting from the end brings the start back into view.
  key(Key::End);
  type(std::string(10, '\b'));
  EXPECT_EQ(f.getText(), "012345");
  EXPECT_EQ(f.firstVisible(), 0);
}

TEST_F(LineInputTest, RightAlignedTextSitsAtTheRightEdgeAndTheCursorBlinks) {
  open();
  kvLineInput f;
  ASSERT_TRUE(f.create("x=10,y=10,xs=100,align=right,default=42,noborder,bgcolor=ffffff,textcolor=000000"));
  const int text_top = f.y + f.textY, h = kvfont_height(f.font);
  // Ink only in the last 2 cells before the right inset.
  EXPECT_EQ(count_colour(f.x, text_top, 100 - 4 - 2 * kCell, h, 0x000000), 0);
  EXPECT_GT(count_colour(f.x + 100 - 4 - 2 * kCell, text_top, 2 * kCell, h, 0x000000), 0);
  // Focused, the cursor is a line that blinks every half second.
  click(f.x + 97, f.y + 5);
  const int cx = f.x + 100 - 4;
  EXPECT_EQ(count_colour(cx, text_top, 1, h, 0x000000), h);
  advance_ms(kvblink_ms);
  settle();
  EXPECT_EQ(count_colour(cx, text_top, 1, h, 0x000000), 0);
  advance_ms(kvblink_ms);
  settle();
  EXPECT_EQ(count_colour(cx, text_top, 1, h, 0x000000), h);
  // Without the focus it stays away.
  key(Key::Escape);
  EXPECT_FALSE(f.hasFocus());
  EXPECT_EQ(count_colour(cx, text_top, 1, h, 0x000000), 0);
}

}  // namespace
