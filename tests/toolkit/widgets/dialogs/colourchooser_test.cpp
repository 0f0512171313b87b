// chooseColour with the toolkit's own dialog: a basic swatch, the
// hexadecimal field, cancelling, and custom colours kept between dialogs.
#include "toolkit/widgets/dialogs/colourchooser.h"
#include "toolkit/widgets/dialog_fixture.h"

namespace {

using kivo::port::Key;
using kivo::test::Script;

class ColourChooserTest : public kivo::test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    open();
  }
  // Client point in basic swatch i, custom swatch i.
  static int sx(int i) { return 10 + (i % 8) * 27 + 5; }
  static int basic_y(int i) { return 26 + (i / 8) * 22 + 5; }
  static int custom_y(int i) { return 26 + 6 * 22 + 26 + (i / 8) * 22 + 5; }
  void ok() { click_in_dialog(280, 300); }
  void type(const std::string& s) {
    for (char c : s) ctl().type(uint32_t(c));
  }
};

TEST_F(ColourChooserTest, ASwatchOrTheHexFieldChoosesAndCancelKeepsTheStart) {
  Script basic;
  basic.then(20, [&] {
    click_in_dialog(sx(10), basic_y(10));
    ok();
  });
  EXPECT_EQ(chooseColour(0x123456, "Choose Color"), kvcolour_basic(10));
  // The field shows the start colour; a typed one replaces it.
  Script typed;
  typed.then(20, [&] {
    ctl().key(Key::Ctrl, true);
    ctl().type('a');
    ctl().key(Key::Ctrl, false);
    type("#12ab34");
    ctl().tap(Key::Enter);
  });
  EXPECT_EQ(chooseColour(0xFF0000), 0x12AB34);
  // A double click chooses at once.
  Script twice;
  twice.then(20, [&] {
    click_in_dialog(sx(47), basic_y(47));
    click_in_dialog(sx(47), basic_y(47));
  });
  EXPECT_EQ(chooseColour(0), 0xFFFFFF);
  for (auto cancel : std::vector<std::function<void()>>{[&] { click_in_dialog(380, 300); },
                                                        [&] { ctl().tap(Key::Escape); },
                                                        [&] { ctl().request_close(dialog().id); }}) {
    Script s;
    s.then(20, [&] {
      click_in_dialog(sx(3), basic_y(3));
      cancel();
    });
    EXPECT_EQ(chooseColour(0x00C000), 0x00C000);
  }
  EXPECT_EQ(kvcolour_basic(47), 0xFFFFFF);
  EXPECT_EQ(kvcolour_basic(40), 0x000000);
}

TEST_F(ColourChooserTest, CustomColoursAreKeptForTheWholeRun) {
  Script add;
  add.then(20, [&] {
    click_in_dialog(sx(5), basic_y(5));
    click_in_dialog(300, 186);  // Add to custom colours
    click_in_dialog(sx(20), basic_y(20));
    click_in_dialog(300, 186);
    click_in_dialog(380, 300);  // Cancel: the custom colours stay
  });
  EXPECT_EQ(chooseColour(0), 0);
  EXPECT_EQ(kvcolour_custom(0), kvcolour_basic(5));
  EXPECT_EQ(kvcolour_custom(1), kvcolour_basic(20));
  EXPECT_EQ(kvcolour_custom(2), 0xFFFFFF);
  Script pick;
  pick.then(20, [&] {
    click_in_dialog(sx(1), custom_y(1));
    ok();
  });
  EXPECT_EQ(chooseColour(0), kvcolour_basic(20));
}

}  // namespace
