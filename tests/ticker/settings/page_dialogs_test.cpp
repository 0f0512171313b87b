// The controls of the Settings pages that open a dialog, clicked on the real
// window and answered in the toolkit's own colour, font and file dialogs:
// the setting they leave, the page rebuilt around it (the colour buttons
// painted in the new colour), the line running again, and cancelling.
#include <filesystem>
#include <fstream>
#include <functional>

#include "settings_fixture.h"
#include "ticker/settings/settings_tab.h"
#include "toolkit/core/text/text.h"
#include "toolkit/widgets/dialog_fixture.h"

using kivo::port::Key;
using kivo::test::Script;

namespace {

TickerSettingsRecord& S() { return TickerSettings; }

// Client points in the toolkit's dialogs.
constexpr int kFontSizeFieldX = 300, kFontSizeFieldY = 30;
constexpr int kFontBoldX = 375, kFontBoldY = 30;

}  // namespace

class PageDialogsTest : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    // A dialog nobody answers would wait for ever: end every wait then.
    watchdog.then(300000, [] {
      ADD_FAILURE() << "a dialog was still waiting";
      kvquit();
    });
  }
  void SelectAllAndType(const std::string& text) {
    ctl().key(Key::Ctrl, true);
    ctl().type('a');
    ctl().key(Key::Ctrl, false);
    for (char c : text) ctl().type(uint32_t(c));
    ctl().tap(Key::Enter);
  }
  void TypeAndEnter(const std::string& text) {
    for (char c : text) ctl().type(uint32_t(c));
    ctl().tap(Key::Enter);
  }
  // After a dialog: the page is back, the line runs.
  void ExpectBackAndRunning(const std::string& what) {
    EXPECT_TRUE(TickerState.main.settingsOpen) << what;
    EXPECT_TRUE(LineWindow.open) << what;
    EXPECT_FALSE(TickerState.line.scrollSuspended) << what;
  }
  Script watchdog;
  kivo::test::TempDir files;
};

TEST_F(PageDialogsTest, EveryColourButtonTakesTheChosenColourAndShowsIt) {
  struct Case {
    int page;
    const char* button;
    int* field;
    std::function<bool()> also;
  };
  const std::vector<Case> cases = {
      {2, "btTextColor", &S().textColor, [] { return S().textColor2 == S().textColor; }},
      {2, "btTextColor2", &S().textColor2, [] { return S().textColor != S().textColor2; }},
      {2, "btBGColor", &S().backgroundColor, [] { return S().backgroundColor2 == S().backgroundColor; }},
      {2, "btBGColor2", &S().backgroundColor2, [] { return S().backgroundColor != S().backgroundColor2; }},
      {2, "btShadowColor", &S().shadowColor, [] { return S().shadowColorFixed == 1; }},
      {2, "btRandColor", &S().outlineColor, [] { return S().outlineColorFixed == 1; }},
      {10, "btBorderColor", &S().frameColor, [] { return true; }},
      {11, "btDivColor", &S().dividerColor, [] { return true; }},
      {13, "btTitleColor", &S().titleColor, [] { return S().showTitle == 1; }},
  };
  int colour = 0x102030;
  for (const Case& c : cases) {
    // Both gradients on: their second buttons are enabled, and each first
    // colour starts equal to its second to show that it follows.
    S().textColor = S().textColor2 = 0xC0C0C0;
    S().backgroundColor = S().backgroundColor2 = 0x004080;
    if (c.field == &S().textColor2) S().textColor2 = 0x010101;
    if (c.field == &S().backgroundColor2) S().backgroundColor2 = 0x010101;
    S().shadowColorFixed = S().outlineColorFixed = 0;
    S().showTitle = 0;
    OpenPage(c.page);
    colour += 0x050505;
    const std::string hex = kivo::core::format("#%06x", colour);
    Script s;
    s.then(20, [&] { SelectAllAndType(hex); });
    Click(c.button);
    EXPECT_TRUE(s.finished()) << c.button;
    EXPECT_EQ(*c.field, colour) << c.button;
    EXPECT_TRUE(c.also()) << c.button;
    ExpectBackAndRunning(c.button);
    ASSERT_TRUE(TickerState.main.settingsOpen);
    kvControl* shown = Page().find(c.button);
    ASSERT_NE(shown, nullptr) << c.button;
    EXPECT_EQ(shown->bgcolor & 0xFFFFFF, colour) << c.button;
  }
}

TEST_F(PageDialogsTest, CancellingTheColourDialogKeepsTheColour) {
  for (auto cancel : std::vector<std::function<void()>>{[&] { ctl().tap(Key::Escape); },
                                                        [&] {
                                                          kivo::port::headless::WindowInfo d;
                                                          ctl().window(ctl().newest_window(), d);
                                                          ctl().request_close(d.id);
                                                        }}) {
    S().frameColor = 0x00FF00;
    OpenPage(10);
    Script s;
    s.then(20, cancel);
    Click("btBorderColor");
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(S().frameColor, 0x00FF00);
    ExpectBackAndRunning("cancelled colour");
  }
}

TEST_F(PageDialogsTest, TheFontDialogSetsFaceSizeAndBoldAndCancelKeepsTheFont) {
  S().fontSpec = "DejaVu Sans,points=10";
  OpenPage(2);
  const auto lineBefore = LineWindow.window.llwin.handle;
  Script s;
  s.then(20, [&] {
     kivo::port::headless::WindowInfo d;
     ctl().window(ctl().newest_window(), d);
     ctl().click(d.client.x + kFontBoldX, d.client.y + kFontBoldY);
     ctl().click(d.client.x + kFontSizeFieldX, d.client.y + kFontSizeFieldY);
   }).then(20, [&] { SelectAllAndType("30"); });
  Click("btChooseFont");
  EXPECT_TRUE(s.finished());
  // Name and size and bold, nothing of the dialog's cell size.
  EXPECT_EQ(S().fontSpec, "DejaVu Sans,points=30,bold");
  ExpectBackAndRunning("font chosen");
  EXPECT_NE(LineWindow.window.llwin.handle, lineBefore);
  EXPECT_TRUE(TickerState.line.newTextReady);
  const int tallLine = LineWindow.height;
  EXPECT_GT(tallLine, 30);

  Script cancel;
  cancel.then(20, [&] { ctl().tap(Key::Escape); });
  Click("btChooseFont");
  EXPECT_TRUE(cancel.finished());
  EXPECT_EQ(S().fontSpec, "DejaVu Sans,points=30,bold");
  EXPECT_EQ(LineWindow.height, tallLine);
  ExpectBackAndRunning("font cancelled");
}

TEST_F(PageDialogsTest, FileDialogsChooseTheLogoTheDividerPictureAndTheStartFile) {
  const std::string logo = Picture(files.file("logo.bmp")), divider = Picture(files.file("divider.bmp"));
  S().logoMode = 0;
  OpenPage(10);
  Script s1;
  s1.then(20, [&] { TypeAndEnter(logo); });
  Click("btLogoFile");
  EXPECT_TRUE(s1.finished());
  EXPECT_EQ(S().logoFile, logo);
  EXPECT_EQ(S().logoMode, 1);  // the left side when none was set
  ExpectBackAndRunning("logo");
  EXPECT_EQ(Page().getValue("cbLogoL"), 1);

  S().dividerOn = S().dividerImage = 0;
  OpenPage(11);
  TickerState.line.newTextReady = false;
  Script s2;
  s2.then(20, [&] { TypeAndEnter(divider); });
  Click("btTrennFile");
  EXPECT_TRUE(s2.finished());
  EXPECT_EQ(S().dividerImageFile, divider);
  EXPECT_EQ(S().dividerOn, 1);
  EXPECT_EQ(S().dividerImage, 1);
  EXPECT_TRUE(TickerState.line.newTextReady);
  ExpectBackAndRunning("divider picture");
  EXPECT_EQ(Page().getValue("cbTrennzeichenImage"), 1);

  const std::string document = files.file("talk.txt");
  std::ofstream(document) << "slides";
  OpenPage(12);
  Script s3;
  s3.then(20, [&] { TypeAndEnter(document); });
  Click("btStartFile");
  EXPECT_TRUE(s3.finished());
  EXPECT_EQ(S().startFile, document);
  ExpectBackAndRunning("start file");
}

TEST_F(PageDialogsTest, CancelledFileDialogsChangeNothing) {
  S().logoFile = "kept.gif";
  S().dividerImageFile = "kept.bmp";
  S().startFile = "kept.odp";
  const struct {
    int page;
    const char* button;
    const std::string* field;
  } cases[] = {{10, "btLogoFile", &S().logoFile},
               {11, "btTrennFile", &S().dividerImageFile},
               {12, "btStartFile", &S().startFile}};
  for (const auto& c : cases) {
    const std::string before = *c.field;
    OpenPage(c.page);
    Script s;
    s.then(20, [&] { ctl().tap(Key::Escape); });
    Click(c.button);
    EXPECT_TRUE(s.finished()) << c.button;
    EXPECT_EQ(*c.field, before) << c.button;
    ExpectBackAndRunning(c.button);
  }
}
