// kvComboBox: the list drops down below the field and chooses, Escape
// leaves it, Up/Down and the wheel step while it is closed, and the
// configuration's start, limits and size.
#include "toolkit/widgets/dialog_fixture.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/controls/combobox.h"

namespace {

using kivo::port::Key;
using kivo::test::Script;

class ComboBoxTest : public kivo::test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    open();
  }
  int line = kvfont_height(-1);
};

TEST_F(ComboBoxTest, TheListOpensBelowTheFieldAndAClickChooses) {
  kvComboBox c;
  ASSERT_TRUE(c.create("x=20,y=30,xs=120,entries=red|green|blue,start=1"));
  EXPECT_EQ(c.getText(), "green");
  EXPECT_EQ(c.height, line + 4);
  kivo::port::headless::WindowInfo list;
  Script s;
  s.then(20, [&] {
    list = dialog();
    click_in_dialog(10, 2 + 2 * line + line / 2);
  });
  click(c.x + 10, c.y + 5);
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(list.client.x, 20);
  EXPECT_EQ(list.client.y, 30 + c.height);
  EXPECT_EQ(list.client.width, 120);
  EXPECT_EQ(list.client.height, 3 * line + 4);
  EXPECT_EQ(c.getValue(), 2);
  EXPECT_EQ(c.getText(), "blue");
  EXPECT_EQ(fired(c.codes[0]), 1);
  EXPECT_FALSE(c.isOpen());
}

TEST_F(ComboBoxTest, EscapeLeavesTheChoiceAndKeysChooseInTheOpenList) {
  kvComboBox c;
  ASSERT_TRUE(c.create("x=20,y=30,xs=120,entries=one|two|three"));
  Script esc;
  esc.then(20, [&] { ctl().tap(Key::Escape); });
  click(c.x + 10, c.y + 5);
  EXPECT_EQ(c.getValue(), 0);
  EXPECT_EQ(fired(c.codes[0]), 0);
  EXPECT_TRUE(c.hasFocus());
  Script keys;
  keys.then(20, [&] {
    ctl().tap(Key::Down);
    ctl().tap(Key::Down);
    ctl().tap(Key::Enter);
  });
  key(Key::Enter);  // opens the list
  EXPECT_EQ(c.getValue(), 2);
  EXPECT_EQ(fired(c.codes[0]), 1);
}

TEST_F(ComboBoxTest, UpDownAndTheWheelStepWhileClosedAndStopAtTheEnds) {
  kvComboBox c;
  ASSERT_TRUE(c.create("x=20,y=30,xs=120,entries=a|b|c"));
  c.focus();
  key(Key::Down);
  key(Key::Down);
  key(Key::Down);
  EXPECT_EQ(c.getValue(), 2);
  EXPECT_EQ(fired(c.codes[0]), 2);
  ctl().move_pointer(c.x + 5, c.y + 5);
  ctl().wheel(1);
  settle();
  EXPECT_EQ(c.getValue(), 1);
  EXPECT_EQ(fired(c.codes[0]), 3);
  // Set by the program: nothing fires.
  EXPECT_TRUE(c.setText("a"));
  EXPECT_FALSE(c.setText("z"));
  c.setValue(7);
  EXPECT_EQ(c.getText(), "c");
  EXPECT_EQ(fired(c.codes[0]), 3);
}

TEST_F(ComboBoxTest, EntriesAreLimitedAndALongListScrollsInsideTheScreen) {
  kvComboBox c;
  ASSERT_TRUE(c.create("x=20,y=800,xs=120"));
  for (int i = 0; i < 400; ++i) c.addEntry(("entry " + std::to_string(i) + std::string(80, 'x')).c_str());
  EXPECT_EQ(c.count(), kvcombobox_max_entries);
  EXPECT_EQ(int(c.getText().size()), kvcombobox_max_entry);
  kivo::port::headless::WindowInfo list;
  Script s;
  s.then(20, [&] {
    list = dialog();
    ctl().tap(Key::Escape);
  });
  c.openList();
  // More room above the field than below it: the list opens upwards.
  EXPECT_LE(list.client.height, 800);
  EXPECT_GE(list.client.y, 0);
  EXPECT_EQ(list.client.y + list.client.height, 800);
}

}  // namespace
