// kvButton, kvSwitchButton and kvCheckBox: sizes, firing by mouse and keys,
// latching and repeating, the grey state and what the user sees.
#include "toolkit/widgets/control_fixture.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/controls/button.h"
#include "toolkit/widgets/controls/checkbox.h"
#include "toolkit/widgets/controls/switchbutton.h"

namespace {

using kivo::port::Key;

class ButtonTest : public kivo::test::ControlTest {};

TEST_F(ButtonTest, NaturalSizesFollowTheLabelUnlessTheConfigurationGivesOne) {
  const int font = kvcontrol_defaultfont();
  const int tw = kvfont_textwidth(font, "Apply"), lh = kvfont_height(font);
  struct Case {
    const char* config;
    int width, height;
  };
  for (const Case& c : {Case{"Apply,x=10,y=10", tw + 20, lh + 8}, Case{"Apply,x=10,y=10,hlink", tw + 1, lh + 1},
                        Case{"Apply,x=10,y=10,xs=90,ys=30", 90, 30}, Case{"Apply,x=10,y=10,xs=50%", 200, lh + 8}}) {
    kvButton b;
    b.create("%s", c.config);
    EXPECT_EQ(b.width, c.width) << c.config;
    EXPECT_EQ(b.height, c.height) << c.config;
    EXPECT_EQ(b.right(), b.x + b.width);
  }
  kvCheckBox box;
  box.create("Apply,x=10,y=10");
  EXPECT_EQ(box.width, tw + 25);
  EXPECT_EQ(box.height, lh + 8);
  kvSwitchButton sw;
  sw.create("Apply,x=10,y=40");
  EXPECT_EQ(sw.height, lh + 8);
  EXPECT_GE(sw.labelX, 14);
}

TEST_F(ButtonTest, FiresOnReleaseOverItselfOnly) {
  kvButton b;
  b.create("OK,x=50,y=50,xs=80,ys=24");
  ctl().click(60, 60);
  std::vector<int> got = events();
  EXPECT_EQ(count(got, b.codes[0]), 1);
  EXPECT_TRUE(b.hasFocus());
  // Pressed, moved out, released elsewhere: nothing, and released.
  ctl().move_pointer(60, 60);
  ctl().press(1);
  events();
  EXPECT_TRUE(b.isPressed());
  ctl().move_pointer(300, 250);
  ctl().release(1);
  got = events();
  EXPECT_EQ(count(got, b.codes[0]), 0);
  EXPECT_FALSE(b.isPressed());
}

TEST_F(ButtonTest, LatchingButtonFiresOnTheFirstPressAndCode2OnEveryRelease) {
  kvButton b;
  b.create("Hold,x=50,y=50,xs=80,ys=24,keeppressed");
  ctl().click(60, 60);
  ctl().click(60, 60);
  const std::vector<int> got = events();
  EXPECT_EQ(count(got, b.codes[0]), 1);
  EXPECT_EQ(count(got, b.codes[2]), 2);
  EXPECT_TRUE(b.isPressed());
  b.press(false);  // only the application releases it
  EXPECT_FALSE(b.isPressed());
  EXPECT_EQ(events().size(), 0u);
}

TEST_F(ButtonTest, SpaceAndEnterFireOnKeyRelease) {
  kvButton b;
  b.create("OK,x=50,y=50,xs=80,ys=24");
  ASSERT_TRUE(b.focus());
  for (Key k : {Key::Space, Key::Enter}) {
    ctl().key(k, true);
    EXPECT_EQ(count(events(), b.codes[0]), 0);
    EXPECT_TRUE(b.isPressed());
    ctl().key(k, false);
    EXPECT_EQ(count(events(), b.codes[0]), 1);
    EXPECT_FALSE(b.isPressed());
  }
  // A latching button fires on the key press.
  kvButton latch;
  latch.create("Hold,x=50,y=100,keeppressed");
  ASSERT_TRUE(latch.focus());
  ctl().key(Key::Space, true);
  EXPECT_EQ(count(events(), latch.codes[0]), 1);
  ctl().key(Key::Space, false);
  EXPECT_EQ(count(events(), latch.codes[0]), 0);
}

TEST_F(ButtonTest, MouseRepeatFiresAtOnceThenAfterHalfASecondThenEveryTenth) {
  kvButton b;
  b.create("+,x=50,y=50,xs=30,ys=24,mouserepeat");
  ctl().move_pointer(60, 60);
  ctl().press(1);
  EXPECT_EQ(count(events(), b.codes[0]), 1);
  advance_ms(450);
  EXPECT_EQ(count(events(), b.codes[0]), 0);
  advance_ms(50);
  EXPECT_EQ(count(events(), b.codes[0]), 1);
  advance_ms(300);
  EXPECT_EQ(count(events(), b.codes[0]), 3);
  ctl().release(1);
  EXPECT_EQ(count(events(), b.codes[0]), 0);
  advance_ms(300);
  EXPECT_EQ(count(events(), b.codes[0]), 0);
}

TEST_F(ButtonTest, DisabledButtonIgnoresInputAndShowsAnEmbossedLabel) {
  kvButton b;
  b.create("OK,x=50,y=50,xs=80,ys=24");
  EXPECT_FALSE(b.disable());
  ctl().click(60, 60);
  EXPECT_FALSE(b.focus());
  ctl().tap(Key::Space);
  settle();
  EXPECT_EQ(count(events(), b.codes[0]), 0);
  EXPECT_FALSE(b.isPressed());
  // No label pixel in the text colour, but the two tones of the embossing.
  const int inside_x = 52, inside_y = 52, inside_w = 76, inside_h = 20;
  EXPECT_EQ(pixels(inside_x, inside_y, inside_w, inside_h, b.labelColour), 0);
  EXPECT_GT(pixels(inside_x, inside_y, inside_w, inside_h, b.scheme[KV_COLOR_DARK]), 0);
  EXPECT_TRUE(b.enable());
  settle();
  EXPECT_GT(pixels(inside_x, inside_y, inside_w, inside_h, b.labelColour), 0);
}

TEST_F(ButtonTest, ALongLabelIsCutWithDotsInsideTheButton) {
  kvButton b;
  b.create("A label that is far too long for this button,x=20,y=20,xs=100,ys=24,textcolor=ff0000");
  settle();
  // Ink stops 4 pixels before the right edge; the dots end the label.
  EXPECT_EQ(pixels(20 + 96, 22, 4, 20, 0xFF0000), 0);
  EXPECT_GT(pixels(20 + 80, 22, 16, 20, 0xFF0000), 0);
  const int font = b.font;
  EXPECT_GT(kvfont_textwidth(font, b.label.c_str()), 100);
}

TEST_F(ButtonTest, HyperlinkIsUnderlinedAndHighlightedUnderThePointer) {
  kvButton link;
  link.create("Home page,x=20,y=20,hlink,textcolor=000080,highlightcolor=ff0000,url=https://example.org");
  EXPECT_EQ(link.url, "https://example.org");
  EXPECT_TRUE(link.nofocus);
  settle();
  const int under = 20 + link.labelY + kvfont_height(link.font) - 1;
  EXPECT_GE(pixels(20, under, link.width - 1, 1, 0x000080), link.width - 4);
  ctl().move_pointer(25, 25);
  settle();
  EXPECT_TRUE(link.hover);
  EXPECT_GT(pixels(20, 20, link.width, link.height, 0xFF0000), 0);
  EXPECT_EQ(pixels(20, 20, link.width, link.height, 0x000080), 0);
  ctl().move_pointer(300, 250);
  settle();
  EXPECT_FALSE(link.hover);
  EXPECT_EQ(pixels(20, 20, link.width, link.height, 0xFF0000), 0);
}

TEST_F(ButtonTest, LabelColourAndHoverFaceFollowTheBackground) {
  struct Case {
    const char* config;
    int label, face, hover;
  };
  kvButton probe;
  probe.create("x,x=0,y=0");
  const int text = probe.scheme[KV_COLOR_TEXT];
  for (const Case& c : {Case{"Dark,x=10,y=10,bgcolor=000080", 0xFFFFFF, 0x000080, 0x2020A0},
                        Case{"Light,x=10,y=10,bgcolor=f0f0f0", text, 0xF0F0F0, 0xFFFFFF},
                        Case{"Own,x=10,y=10,bgcolor=000080,textcolor=ffff00", 0xFFFF00, 0x000080, 0x2020A0}}) {
    kvButton b;
    b.create("%s", c.config);
    EXPECT_EQ(b.labelColour, c.label) << c.config;
    EXPECT_EQ(b.face, c.face) << c.config;
    EXPECT_EQ(b.hoverFace, c.hover) << c.config;
  }
}

TEST_F(ButtonTest, FocusAndPressedStatesAreVisible) {
  kvButton b;
  b.create("OK,x=50,y=50,xs=80,ys=24,textcolor=ff0000");
  settle();
  const int released_black = pixels(50, 50, 80, 24, b.scheme[KV_COLOR_BLACK]);
  ASSERT_TRUE(b.focus());
  settle();
  // The dotted rectangle in the label colour, two pixels inside.
  EXPECT_GT(pixels(52, 52, 76, 1, 0xFF0000), 30);
  b.press(true);
  settle();
  // Sunken: black moves from the outer right and bottom to the inner top and left.
  EXPECT_EQ(pixels(129, 50, 1, 24, b.scheme[KV_COLOR_BLACK]), 0);
  EXPECT_GT(pixels(51, 51, 78, 1, b.scheme[KV_COLOR_BLACK]), 70);
  EXPECT_GT(released_black, 0);
}

TEST_F(ButtonTest, SwitchButtonTogglesItsLampOnEveryClickAndTakesNoFocus) {
  kvSwitchButton sw;
  sw.create("Lamp,x=50,y=50,xs=100");
  EXPECT_FALSE(sw.isOn());
  const int lamp_x = 55, lamp_y = 50 + sw.height / 2 - 4;
  ctl().click(100, 60);
  std::vector<int> got = events();
  EXPECT_EQ(count(got, sw.codes[0]), 1);
  EXPECT_TRUE(sw.isOn());
  EXPECT_FALSE(sw.hasFocus());
  settle();
  EXPECT_GT(pixels(lamp_x + 1, lamp_y + 1, 8, 6, 0x00FF00), 40);
  ctl().click(100, 60);
  EXPECT_EQ(count(events(), sw.codes[0]), 1);
  EXPECT_FALSE(sw.isOn());
  // Leaving while pressed releases without toggling.
  ctl().move_pointer(100, 60);
  ctl().press(1);
  ctl().move_pointer(300, 250);
  ctl().release(1);
  EXPECT_EQ(count(events(), sw.codes[0]), 0);
  EXPECT_FALSE(sw.isOn());
  sw.setOn(true);
  EXPECT_TRUE(sw.isOn());
  EXPECT_EQ(events().size(), 0u);
  kvSwitchButton on;
  on.create("Lamp,x=50,y=100,xs=100,on");
  EXPECT_TRUE(on.isOn());
  EXPECT_FALSE(on.isPressed());
}

TEST_F(ButtonTest, CheckBoxChangesByMouseAndKeysAndFiresEveryTime) {
  kvCheckBox box;
  box.create("Show,x=50,y=50");
  kvCheckBox next;
  next.create("Next,x=50,y=100");
  ctl().click(55, 55);
  EXPECT_EQ(count(events(), box.codes[0]), 1);
  EXPECT_TRUE(box.isChecked());
  EXPECT_TRUE(box.hasFocus());
  struct Step {
    Key key;
    uint32_t character;
    bool checked;
  };
  for (const Step& s : {Step{Key::Space, 0, false}, Step{Key::Unknown, 'y', true}, Step{Key::Unknown, 'y', true},
                        Step{Key::Unknown, 'n', false}, Step{Key::Unknown, '1', true}, Step{Key::Unknown, '0', false},
                        Step{Key::Unknown, 'j', true}}) {
    if (s.character)
      ctl().type(s.character);
    else
      ctl().tap(s.key);
    EXPECT_EQ(count(events(), box.codes[0]), 1) << char(s.character);
    EXPECT_EQ(box.isChecked(), s.checked) << char(s.character);
  }
  ctl().tap(Key::Enter);
  EXPECT_EQ(count(events(), box.codes[0]), 0);
  EXPECT_TRUE(next.hasFocus());
  // Set by the application: no event.
  next.setChecked(true);
  EXPECT_TRUE(next.isChecked());
  EXPECT_EQ(events().size(), 0u);
  // Grey: nothing reacts.
  box.disable();
  ctl().click(55, 55);
  EXPECT_EQ(count(events(), box.codes[0]), 0);
  EXPECT_TRUE(box.isChecked());
}

TEST_F(ButtonTest, CheckBoxDrawsItsMarkInTheMarkColour) {
  for (const char* config : {"Square,x=50,y=50,color=ff0000,checked", "Round,x=50,y=50,round,col=ff0000,checked",
                             "Flat,x=50,y=50,2d,color=ff0000,checked", "Alone,x=50,y=50,xs=40,boxonly,color=ff0000,checked"}) {
    kvCheckBox box;
    box.create("%s", config);
    settle();
    EXPECT_GT(pixels(box.x, box.y, box.width, box.height, 0xFF0000), 3) << config;
    box.setChecked(false);
    settle();
    EXPECT_EQ(pixels(box.x, box.y, box.width, box.height, 0xFF0000), 0) << config;
    box.destroy();
  }
}

TEST_F(ButtonTest, AnImageReplacesTheLabelAndTurnsGreyWithTheButton) {
  static const char* const kRed[] = {"6 6 1 1", "r c #FF0000", "rrrrrr", "rrrrrr", "rrrrrr",
                                     "rrrrrr", "rrrrrr", "rrrrrr"};
  kvButton b;
  b.create("Picture,x=50,y=50,xs=40,ys=30,textcolor=0000ff");
  ASSERT_TRUE(b.setImage(kRed));
  settle();
  EXPECT_EQ(pixels(50 + 17, 50 + 12, 6, 6, 0xFF0000), 36);
  EXPECT_EQ(pixels(50, 50, 40, 30, 0x0000FF), 0);  // no label
  b.disable();
  settle();
  EXPECT_EQ(pixels(50, 50, 40, 30, 0xFF0000), 0);
  // A tool button shows the picture at the top and the label below it.
  kvButton tool;
  tool.create("Tool,x=150,y=50,xs=60,ys=40,toolbutton,textcolor=0000ff");
  ASSERT_TRUE(tool.setImage(kRed));
  settle();
  EXPECT_EQ(pixels(150 + 27, 52, 6, 6, 0xFF0000), 36);
  EXPECT_GT(pixels(150, 70, 60, 20, 0x0000FF), 5);
}

}  // namespace
