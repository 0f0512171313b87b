// The settings window in presentation mode: the presentation example of the
// Quick set page puts its texts, pictures and background in place without
// losing the user's own texts; the slide show makes way for the window and
// comes back when it is minimised.
#include <filesystem>
#include <fstream>

#include "settings_fixture.h"
#include "ticker/control/image_texts.h"
#include "ticker/display/slide_show.h"
#include "ticker/settings/presentation_example.h"
#include "ticker/settings/settings_tab.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class PresentationTest : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    std::ofstream(data.file(kShippedImageTexts)) << "<img src=\"eximg_one.bmp\">\nThe first slide.\n<p>\n";
    std::ofstream(data.file(kShippedImageTextsGerman)) << "<img src=\"eximg_one.bmp\">\nDas erste Bild.\n<p>\n";
    Picture(data.file("eximg_one.bmp"), 40, 30);
    Picture(data.file("dia1.bmp"), 40, 30);
  }
  void TearDown() override {
    CloseSlideWindow();
    SettingsWindowTest::TearDown();
  }
};

TEST_F(PresentationTest, TheExampleKeepsTheUsersOwnTexts) {
  std::ofstream(InAppData(kImageTextsFile)) << "My own talk\n<p>\n";
  TickerSettings.language = 1;
  OpenPage(0);
  Click("btQuickSet6");
  EXPECT_FALSE(TickerState.main.settingsOpen);
  EXPECT_EQ(TickerSettings.messageMode, kModePresentation);
  EXPECT_EQ(Read(InAppData(kImageTextsFile)), Read(data.file(kShippedImageTextsGerman)));
  EXPECT_EQ(Read(InAppData(kReplacedImageTextsFile)), "My own talk\n<p>\n");
  EXPECT_TRUE(std::filesystem::exists(InAppData("eximg_one.bmp")));
  EXPECT_TRUE(std::filesystem::exists(InAppData("dia1.bmp")));
  EXPECT_TRUE(std::filesystem::exists(InAppData(kSlideBackgroundFile)));
  ASSERT_GE(ImageTexts.count, 1);
  EXPECT_NE(ImageTexts.records[0].text.find("Das erste Bild."), std::string::npos);
  EXPECT_TRUE(TickerState.handOver.slideRequest);
  EXPECT_TRUE(LineWindow.open);
}

TEST_F(PresentationTest, TheSlideShowMakesWayForTheWindowAndComesBackAfterIt) {
  TickerSettings.messageMode = kModePresentation;
  OpenSlideWindow();
  ASSERT_TRUE(SlideShow.open);
  openSettingsWindow(false);
  Deliver();
  EXPECT_FALSE(SlideShow.open);
  ctl().minimise(Win().llwin.handle);
  Deliver();
  EXPECT_FALSE(TickerState.main.settingsOpen);
  EXPECT_TRUE(TickerState.handOver.slideRequest);
}
