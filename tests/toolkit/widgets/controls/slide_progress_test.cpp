// kvSlide and kvProgressBar: positions, steps by mouse, wheel and keys,
// dragging, the position text and the blocks.
#include "toolkit/widgets/controls/progressbar.h"
#include "toolkit/widgets/controls/slide.h"
#include "toolkit/widgets/controls/terminal.h"
#include "toolkit/widgets/control_fixture.h"

namespace {

using kivo::port::Key;

class SlideTest : public kivo::test::ControlTest {};

TEST_F(SlideTest, StepsAreFivePerCentAndStayWithinTheRange) {
  kvSlide s;
  s.create("x=20,y=20,xs=234,default=98");
  EXPECT_EQ(s.height, 12);
  EXPECT_EQ(s.value(), 98);
  const int knob = s.x + 2 + s.knobX();
  // Right of the knob: +5, clamped at 100.
  ctl().click(knob - 10, 25);  // left of it first
  EXPECT_EQ(count(events(), s.codes[0]), 1);
  EXPECT_EQ(s.value(), 93);
  ctl().click(s.x + s.width - 3, 25);
  ctl().click(s.x + s.width - 3, 25);
  EXPECT_EQ(count(events(), s.codes[0]), 2);
  EXPECT_EQ(s.value(), 100);
  struct Step {
    Key key;
    int value;
  };
  ASSERT_TRUE(s.hasFocus());
  for (const Step& k : {Step{Key::Left, 95}, Step{Key::Down, 90}, Step{Key::Up, 95}, Step{Key::Right, 100},
                        Step{Key::Home, 0}, Step{Key::Down, 0}, Step{Key::End, 100}}) {
    ctl().tap(k.key);
    EXPECT_EQ(count(events(), s.codes[0]), 1);
    EXPECT_EQ(s.value(), k.value);
  }
  ctl().move_pointer(100, 25);
  ctl().wheel(-1);
  events();
  EXPECT_EQ(s.value(), 95);
  s.setPosition(250);
  EXPECT_EQ(s.value(), 100);
  s.setPosition(-3);
  EXPECT_EQ(s.value(), 0);
  s.setText("42.7");
  EXPECT_EQ(s.value(), 42);
  EXPECT_EQ(events().size(), 0u);
}

TEST_F(SlideTest, DraggingTheKnobFollowsThePointerAndFiresOnEveryMove) {
  kvSlide s;
  s.create("x=20,y=20,xs=234");  // 200 pixels of room
  const int grab = s.x + 2 + 15;
  ctl().move_pointer(grab, 25);
  ctl().press(1);
  events();
  EXPECT_TRUE(s.dragging);
  ctl().move_pointer(grab + 100, 25);
  EXPECT_EQ(count(events(), s.codes[0]), 1);
  EXPECT_EQ(s.value(), 50);
  ctl().move_pointer(grab + 300, 25);  // past the end: leaves, ends dragging
  events();
  EXPECT_FALSE(s.dragging);
  ctl().release(1);
  events();
  // Grey: no reaction.
  s.disable();
  s.setPosition(10);
  ctl().click(s.x + s.width - 3, 25);
  EXPECT_EQ(count(events(), s.codes[0]), 0);
  EXPECT_EQ(s.value(), 10);
}

TEST_F(SlideTest, PositionTextSitsAtTheRightEndBelowAQuarterAndAtTheLeftOtherwise) {
  kvSlide s;
  s.create("x=20,y=20,xs=300,ys=16,showpos,default=10");
  settle();
  // Grey text on the track, away from the knob (at 10 %: 29 to 59 of 300;
  // at 60 %: 161 to 191) and the frame.
  const int grey_text = 0x808080, top = s.y + 2, rows = s.height - 4;
  EXPECT_EQ(pixels(s.x + 70, top, 80, rows, grey_text), 0);
  EXPECT_GT(pixels(s.x + 150, top, 146, rows, grey_text), 5);
  s.setPosition(60);
  settle();
  EXPECT_GT(pixels(s.x + 2, top, 60, rows, grey_text), 5);
  EXPECT_EQ(pixels(s.x + 200, top, 96, rows, grey_text), 0);
}

TEST_F(SlideTest, ProgressBarShowsOneBlockPerFivePerCentRoundedUp) {
  kvProgressBar bar;
  bar.create("x=20,y=20,xs=202,ys=16");
  struct Case {
    int value, blocks;
  };
  for (const Case& c : {Case{50, 10}, Case{2, 1}, Case{0, 0}, Case{100, 20}, Case{150, 20}, Case{-4, 0}}) {
    bar.setValue(c.value);
    settle();
    EXPECT_EQ(bar.blocks(), c.blocks) << c.value;
    // Blocks are 8 pixels of navy every 10 pixels along the middle row.
    EXPECT_EQ(pixels(bar.x, bar.y + 8, bar.width, 1, 0x000080), c.blocks * 8) << c.value;
  }
}

TEST_F(SlideTest, TerminalShowsTheEndOfItsTextAndScrolls) {
  kvTerminal t;
  t.create("x=20,y=20,xs=200,font=6x13,ys=%d", 5 * 13 + 8);
  EXPECT_EQ(t.visibleLines(), 5);
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\n";
  t.setText(text.c_str());
  EXPECT_EQ(t.lineCount(), 21);  // the text ends with a line feed
  EXPECT_EQ(t.top(), 16);
  t.append("more\tcolumns\r");
  EXPECT_EQ(t.text().substr(t.text().size() - 15), "more    columns");
  ctl().click(30, 30);  // focus, and the primary code
  EXPECT_EQ(count(events(), t.codes[0]), 1);
  ctl().tap(Key::Home);
  events();
  EXPECT_EQ(t.top(), 0);
  ctl().tap(Key::PageDown);
  events();
  EXPECT_EQ(t.top(), 5);
  ctl().wheel(-1);
  events();
  EXPECT_EQ(t.top(), 8);
  ctl().tap(Key::End);
  events();
  EXPECT_EQ(t.top(), 16);
}

}  // namespace
