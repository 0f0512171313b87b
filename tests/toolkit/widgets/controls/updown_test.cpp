// kvUpDownControl: formatting to step, limits, digits and decimals; the
// arrows with their repeat; keys, wheel and typing.
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/controls/updown.h"
#include "toolkit/widgets/control_fixture.h"

namespace {

using kivo::port::Key;

class UpDownTest : public kivo::test::ControlTest {};

TEST_F(UpDownTest, ValuesAreCutToTheStepLimitedAndPadded) {
  struct Case {
    const char* config;
    int value;
    const char* shown;
    int read;
  };
  for (const Case& c : {Case{"min=0,max=20", 25, "20", 20}, Case{"min=0,max=20", -3, "0", 0},
                        Case{"min=0,max=59,digits=2", 5, "05", 5}, Case{"min=0,max=1000,step=5", 12, "10", 10},
                        Case{"min=0,max=1000,decimal=2", 150, "1.50", 150},
                        Case{"min=0,max=1000,decimal=2", 5, "0.05", 5}, Case{"min=-50", 123456, "123456", 123456}}) {
    kvUpDownControl u;
    u.create("x=10,y=10,%s", c.config);
    u.setValue(c.value);
    EXPECT_EQ(u.getText(), c.shown) << c.config << " " << c.value;
    EXPECT_EQ(u.getValue(), c.read) << c.config << " " << c.value;
  }
  kvUpDownControl start;
  start.create("x=10,y=10,min=0,max=30000,default=250");
  EXPECT_EQ(start.getText(), "250");
  const int lh = kvfont_height(start.font);
  EXPECT_EQ(start.width, kvfont_textwidth(start.font, "30000") + lh + 8);
  EXPECT_EQ(start.height, lh + 8);
  EXPECT_EQ(events().size(), 0u);
}

TEST_F(UpDownTest, HoldingAnArrowStepsAtOnceThenRepeatsAndFiresOnRelease) {
  kvUpDownControl u;
  u.create("x=10,y=10,xs=80,min=0,max=100,default=10");
  const int ax = u.x + u.width - 6, up_y = u.y + 4, down_y = u.y + u.height - 4;
  ctl().move_pointer(ax, up_y);
  ctl().press(1);
  EXPECT_EQ(count(events(), u.codes[0]), 1);
  EXPECT_EQ(u.getValue(), 11);
  advance_ms(450);
  EXPECT_EQ(count(events(), u.codes[0]), 0);
  advance_ms(50);
  EXPECT_EQ(count(events(), u.codes[0]), 1);
  EXPECT_EQ(u.getValue(), 12);
  advance_ms(300);
  EXPECT_EQ(count(events(), u.codes[0]), 3);
  EXPECT_EQ(u.getValue(), 15);
  ctl().release(1);
  EXPECT_EQ(count(events(), u.codes[0]), 1);  // the release fires once more
  advance_ms(300);
  EXPECT_EQ(u.getValue(), 15);
  ctl().click(ax, down_y);
  EXPECT_EQ(count(events(), u.codes[0]), 2);
  EXPECT_EQ(u.getValue(), 14);
}

TEST_F(UpDownTest, KeysAndTheWheelStepWhileTypingEdits) {
  kvUpDownControl u;
  u.create("x=10,y=10,xs=80,min=0,max=20,step=2,default=4");
  ctl().click(u.x + 10, u.y + 5);  // the text part: focus
  events();
  ASSERT_TRUE(u.hasFocus());
  ctl().tap(Key::Up);
  EXPECT_EQ(count(events(), u.codes[0]), 1);
  EXPECT_EQ(u.getValue(), 6);
  ctl().tap(Key::Down);
  ctl().tap(Key::Down);
  EXPECT_EQ(count(events(), u.codes[0]), 2);
  EXPECT_EQ(u.getValue(), 2);
  ctl().move_pointer(u.x + 10, u.y + 5);
  ctl().wheel(1);
  EXPECT_EQ(count(events(), u.codes[0]), 1);
  EXPECT_EQ(u.getValue(), 4);
  ctl().tap(Key::End);
  ctl().type('7');
  const std::vector<int> got = events();
  EXPECT_EQ(count(got, u.codes[14]), 1);
  EXPECT_EQ(count(got, u.codes[0]), 0);
  EXPECT_EQ(u.getText(), "47");
  // Grey: the arrows do nothing.
  u.disable();
  ctl().click(u.x + u.width - 6, u.y + 4);
  EXPECT_EQ(count(events(), u.codes[0]), 0);
}

}  // namespace
