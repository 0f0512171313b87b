#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/test_support.h"
#include "ticker/content/image_loader.h"
#include "ticker/core/image_table.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/retracer.h"
#include "ticker/display/slide_show.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/window/window.h"
#include "toolkit/port/headless/control.h"
#include "toolkit/widgets/base/base.h"

namespace {

constexpr int kBackground = 0x000080;
constexpr int kPicture = 0x00FF00;

class SlideShowTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    kivo::core::reset_llgui();
    kivo::widgets::reset_framework();
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path(), "-FontDir=" + dir.path()}));
    TickerSettings = TickerSettingsRecord{};
    SetDefaultSettings(TickerSettings, 800);
    TickerSettings.backgroundColor = kBackground;
    TickerSettings.imageMode = 3;
    TickerSettings.slideX = 100;
    TickerSettings.slideY = 50;
    TickerSettings.slideWidth = 200;
    TickerSettings.slideHeight = 120;
    Retracer.screenWidth = 800;
    Retracer.screenHeight = 600;
    TickerState.line.scrollSuspended = false;
    TickerState.main.slideState = 0;
    ImageTable.clear();
    kvpollevent();  // the display is live: kvquit does not end the test
  }
  void TearDown() override {
    CloseSlideWindow();
    ImageTable.clear();
    kivo::widgets::reset_framework();
    kivo::core::reset_llgui();
    HeadlessTest::TearDown();
  }
  kivo::port::headless::Control& ctl() { return *kivo::port::headless::control(); }

  // A 100 x 50 picture, fitted to the 200 x 120 slide: 200 x 100.
  int SlidePicture() {
    kvImage p("truecolor,xs=100,ys=50,nostdout");
    p.clear(kPicture);
    EXPECT_TRUE(kvpxmap_savetofile(&p, "%s", dir.file("slide.bmp").c_str()));
    const int index = ImageIndexFor("slide.bmp", dir.file("imagetext"));
    LoadImages(false);
    return index;
  }
  // Dispatches what happened and hands every code to the slide show.
  void Deliver() {
    do {
      kvpump();
    } while (kvtick_pending() > 0);
    while (kvqueued()) {
      const int code = kvpollevent();
      HandleSlideEvent(code);
      HandlePositionEvent(code);
    }
  }
  // Rows of the slide (slide coordinates) that the screen shows in `colour`
  // in column x.
  std::vector<int> RowsIn(int colour, int x = 100) {
    std::vector<int> rows;
    const int sx = TickerSettings.slideX, sy = TickerSettings.slideY;
    for (int y = 0; y < TickerSettings.slideHeight; ++y)
      if (ctl().screen_pixel(sx + x, sy + y) == colour) rows.push_back(y);
    return rows;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i < to; ++i) r.push_back(i);
    return r;
  }

  kivo::test::TempDir dir;
};

TEST_F(SlideShowTest, BlindRevealsTwoRowsPerBandEachRoundUntilThePictureIsComplete) {
  TickerState.frame.slideImage = SlidePicture();
  TickerState.handOver.slideRequest = true;
  OpenSlideWindow();
  Deliver();
  ASSERT_TRUE(SlideShow.open);
  EXPECT_FALSE(TickerState.handOver.slideRequest);
  EXPECT_EQ(TickerState.main.slideState, kSlideStart);
  EXPECT_TRUE(RowsIn(kPicture).empty());

  // The picture fills rows 10 to 109 of the slide. Round k (three ticks
  // after the first) shows rows 2k and 2k + 1 of every 40-row band.
  auto steps = [&](int n) {
    for (int i = 0; i < n; ++i) SlideStep();
    Deliver();
  };
  steps(1 + 3 * 19);  // 19 rounds: rows 0..37 of each band
  std::vector<int> shown;
  for (int band = 0; band < 3; ++band)
    for (int row = band * 40; row < band * 40 + 38; ++row)
      if (row >= 10 && row < 110) shown.push_back(row);
  EXPECT_EQ(RowsIn(kPicture), shown);
  EXPECT_EQ(ctl().screen_pixel(100 + 100, 50 + 38), kBackground);
  steps(3);  // the 20th round: complete
  EXPECT_EQ(RowsIn(kPicture), Range(10, 110));
  EXPECT_EQ(RowsIn(kBackground), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 110, 111, 112, 113, 114, 115, 116,
                                                  117, 118, 119}));
  EXPECT_NE(TickerState.main.slideState, kSlideIdle);
  steps(3);  // the last round finds nothing left to show
  EXPECT_EQ(TickerState.main.slideState, kSlideIdle);
  // Outside the slide the window shows its background.
  EXPECT_EQ(ctl().screen_pixel(99, 100), kBackground);
  EXPECT_EQ(ctl().screen_pixel(300, 100), kBackground);
}

TEST_F(SlideShowTest, TheBackgroundPictureGivesTheSlideItsColour) {
  kvImage background("truecolor,xs=800,ys=600,nostdout");
  background.clear(0x405060);
  ASSERT_TRUE(kvpxmap_savetofile(&background, "%s", dir.file(kSlideBackgroundFile).c_str()));
  TickerState.frame.slideImage = SlidePicture();
  OpenSlideWindow();
  for (int i = 0; i < 64; ++i) SlideStep();
  Deliver();
  EXPECT_EQ(SlideShow.backgroundColour, 0x405060);
  EXPECT_EQ(ctl().screen_pixel(10, 10), 0x405060);
  EXPECT_EQ(ctl().screen_pixel(200, 50 + 5), 0x405060);  // the slide above its picture
  EXPECT_EQ(ctl().screen_pixel(200, 50 + 50), kPicture);
}

TEST_F(SlideShowTest, TheBackgroundToPaintIsMadeOnceInTheScreenSize) {
  ASSERT_TRUE(CreateSlideBackground());
  int w = 0, h = 0;
  ASSERT_TRUE(kvgetpicturesizes(dir.file(kSlideBackgroundFile).c_str(), &w, &h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  TickerSettings.backgroundColor = 0x112233;  // a painted background stays
  ASSERT_TRUE(CreateSlideBackground());
  kvImage back("load=%s,nostdout", dir.file(kSlideBackgroundFile).c_str());
  EXPECT_EQ(back.getpixel(5, 5), kBackground);
}

TEST_F(SlideShowTest, ClickOnTheSlideOpensThePositionWindowAndOkKeepsTheMovedSlide) {
  TickerState.frame.slideImage = SlidePicture();
  OpenSlideWindow();
  Deliver();
  ctl().click(100, 100);  // on the slide's left edge: not inside
  Deliver();
  EXPECT_FALSE(SlideShow.positionOpen);
  ctl().click(150, 100);
  Deliver();
  ASSERT_TRUE(SlideShow.positionOpen);
  kvllgui_window* w = &SlideShow.positionWindow.llwin;
  EXPECT_EQ(kvllgui_clientx(w), 100);
  EXPECT_EQ(kvllgui_clienty(w), 50);

  // The user makes the window larger and drags it over the right edge.
  ctl().user_resize(w->handle, 300, 150);
  Deliver();
  EXPECT_EQ(TickerSettings.slideWidth, 300);
  EXPECT_EQ(TickerSettings.slideHeight, 150);
  ctl().user_move(w->handle, 700, 40);
  Deliver();
  EXPECT_EQ(TickerSettings.slideX, kvllgui_clientx(w));
  EXPECT_GT(TickerSettings.slideX + TickerSettings.slideWidth, 800);

  HandlePositionEvent(SlideShow.positionPage.find("btOK")->codes[0]);
  EXPECT_FALSE(SlideShow.positionOpen);
  EXPECT_EQ(TickerSettings.slideWidth, 800 - TickerSettings.slideX);
  // The picture is fitted to the new slide and shown again.
  EXPECT_EQ(TickerState.main.slideState, kSlideStart);
  const ImageEntry& e = *ImageTable[size_t(TickerState.frame.slideImage.load())];
  EXPECT_LE(e.picture.width(), TickerSettings.slideWidth);
}

TEST_F(SlideShowTest, CancelPutsTheSlideBackAndDraggingMovesIt) {
  TickerState.frame.slideImage = SlidePicture();
  OpenSlideWindow();
  Deliver();
  ctl().click(150, 100);
  Deliver();
  ASSERT_TRUE(SlideShow.positionOpen);
  // Dragging the page above its buttons moves the slide with the pointer.
  ctl().move_pointer(120, 60);
  ctl().press(1);
  Deliver();
  ctl().move_pointer(150, 90);
  Deliver();
  ctl().release(1);
  Deliver();
  EXPECT_EQ(TickerSettings.slideX, 130);
  EXPECT_EQ(TickerSettings.slideY, 80);
  EXPECT_EQ(kvllgui_clientx(&SlideShow.positionWindow.llwin), 130);
  HandlePositionEvent(SlideShow.positionPage.find("btCancel")->codes[0]);
  EXPECT_FALSE(SlideShow.positionOpen);
  EXPECT_EQ(TickerSettings.slideX, 100);
  EXPECT_EQ(TickerSettings.slideY, 50);
}

TEST_F(SlideShowTest, ThePointerIsParkedInACornerTheLineDoesNotCover) {
  // A pointer resting on the line would stop it.
  TickerSettings.lineX = 0;
  TickerSettings.lineWidth = 800;
  TickerSettings.glyphHeight = 30;
  for (const auto& [lineY, cornerY] : {std::pair{570, 0}, std::pair{0, 599}}) {
    TickerSettings.lineY = lineY;
    MovePointerToCorner();
    EXPECT_EQ(ctl().pointer_x(), 799) << lineY;
    EXPECT_EQ(ctl().pointer_y(), cornerY) << lineY;
  }
}

TEST(SlideRectangle, KeptOnTheScreen) {
  struct Case {
    SlideRectangle in, out;
  };
  for (const Case& c : {Case{{-5, -7, 200, 100}, {0, 0, 200, 100}},
                        Case{{1700, 50, 500, 400}, {1700, 50, 220, 400}},
                        Case{{1900, 900, 500, 400}, {1900, 900, 50, 180}},
                        Case{{1915, 0, 500, 30}, {1915, 0, 50, 50}}}) {
    const SlideRectangle r = KeepSlideOnScreen(c.in, 1920, 1080);
    EXPECT_EQ(r.x, c.out.x);
    EXPECT_EQ(r.y, c.out.y);
    EXPECT_EQ(r.width, c.out.width) << c.in.x;
    EXPECT_EQ(r.height, c.out.height) << c.in.y;
  }
}

}  // namespace
