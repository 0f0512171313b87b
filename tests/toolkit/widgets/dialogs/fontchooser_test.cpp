// chooseFont with the toolkit's own dialog: the description it gives loads
// with the toolkit's font loader, styles and sizes come out as chosen,
// built-in fonts, cancelling, and no preview font left behind.
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/dialogs/fontchooser.h"
#include "toolkit/widgets/dialog_fixture.h"

namespace {

using kivo::port::Key;
using kivo::test::Script;

class FontChooserTest : public kivo::test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    open();
  }
  void ok() { click_in_dialog(330, 350); }
  int fonts_in_use() {
    int n = 0;
    for (int i = 0; i < kvfont_count(); ++i) n += kvfont_record(i) && kvfont_record(i)->in_use;
    return n;
  }
  // The description must load, at the size it names.
  void expect_loads(const std::string& description) {
    const int id = kvfont_loadsystem("%s", description.c_str());
    ASSERT_NE(id, 0) << description;
    const std::string ys = description.substr(description.find(",ys=") + 4);
    EXPECT_EQ(kvfont_height(id), std::stoi(ys)) << description;
  }
};

TEST_F(FontChooserTest, TheDescriptionNamesFaceSizeCellAndStylesAndLoads) {
  std::string d = "DejaVu Serif,points=20,bold";
  Script s;
  s.then(20, [&] {
    click_in_dialog(375, 56);  // Italic
    ok();
  });
  ASSERT_TRUE(chooseFont(d));
  EXPECT_EQ(d.rfind("DejaVu Serif,points=20,xs=", 0), 0u) << d;
  EXPECT_NE(d.find(",bold,italic"), std::string::npos) << d;
  EXPECT_EQ(d.find("underlined"), std::string::npos) << d;
  expect_loads(d);
}

TEST_F(FontChooserTest, ATypedSizeAndTheDefaultFace) {
  std::string d;
  Script s;
  s.then(20, [&] {
    click_in_dialog(300, 30);  // the size field
    ctl().key(Key::Ctrl, true);
    ctl().type('a');
    ctl().key(Key::Ctrl, false);
    ctl().type('3');
    ctl().type('0');
    ctl().tap(Key::Enter);
  });
  ASSERT_TRUE(chooseFont(d));
  EXPECT_NE(d.find(",points=30,"), std::string::npos) << d;
  expect_loads(d);
}

TEST_F(FontChooserTest, ABuiltInFontComesBackAsItsName) {
  std::string d = "8x16";
  Script s;
  s.then(20, [&] { ok(); });
  ASSERT_TRUE(chooseFont(d));
  EXPECT_EQ(d, "8x16");
  EXPECT_EQ(kvfont_loadsystem("%s", d.c_str()), kvfont_id(kvfont_findalias("8x16")));
}

TEST_F(FontChooserTest, CancelLeavesNothingAndNoPreviewFont) {
  const int before = fonts_in_use();
  for (auto cancel : std::vector<std::function<void()>>{[&] { click_in_dialog(420, 350); },
                                                        [&] { ctl().tap(Key::Escape); },
                                                        [&] { ctl().request_close(dialog().id); }}) {
    std::string d = "DejaVu Sans,points=12";
    Script s;
    s.then(20, [&] {
      click_in_dialog(375, 30);  // Bold: one more preview
      cancel();
    });
    EXPECT_FALSE(chooseFont(d));
    EXPECT_EQ(d, "");
  }
  EXPECT_EQ(fonts_in_use(), before);
}

}  // namespace
