// The frame clock draws a text with pictures in real time while the main
// thread registers new pictures (the table grows), loads them and scales
// them anew. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <string>

#include "../line_fixture.h"
#include "ticker/content/image_loader.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/headless/control.h"

namespace {

TEST(PictureThreads, LoadingAndScalingNeverMeetAFrame) {
  ASSERT_TRUE(kivo::port::use_backend("headless"));
  kvruntime_reset();
  ASSERT_TRUE(kivo::port::headless::control()->set_virtual_time(false));
  kivo::test::TempDir dir;
  SmallLineSettings(dir.path(), 600);
  TickerSettings.speed = 5;
  ImageTable.clear();
  for (const char* name : {"a.png", "b.bmp"}) {
    kvImage p("truecolor,xs=60,ys=30,nostdout");
    p.clear(0x00FF00);
    ASSERT_TRUE(kvpxmap_savetofile(&p, "%s", dir.file(name).c_str()));
  }
  const std::string source = dir.file("currenttext.txt");
  const int a = ImageIndexFor("a.png", source), b = ImageIndexFor("b.bmp", source);
  LoadImages(false);
  // "x<a>x<b>" over and over.
  constexpr int kLength = 2000;
  TickerText.Reserve(kLength + 1);
  for (int i = 0; i < kLength; ++i) {
    TickerText.codes[size_t(i)] = uint16_t(i % 2 ? int(kCodePicture) : int('x'));
    TickerText.image[size_t(i)] = uint16_t(i % 4 == 1 ? a : b);
  }
  TickerText.codes[size_t(kLength)] = kCodeEnd;
  LoadCurrentFont(TickerSettings.textColor);
  RetracerInit(0);
  OpenScrollerWin();
  TickerState.line.textShown = true;
  ResumeScrolling();

  auto& clock = kivo::port::backend().clock();
  const int64_t frames0 = Retracer.framesDrawn;
  for (int round = 0; round < 30; ++round) {
    // New names while the line runs: the table grows past its first 100.
    for (int i = 0; i < 10; ++i) ImageIndexFor("missing" + std::to_string(round * 10 + i) + ".gif", source);
    TickerSettings.glyphHeight = 10 + round % 3 * 5;
    ImageLoader.forceRescale = round % 5 == 0;
    TickerSettings.gdiMode = round % 2;
    LoadImages(round % 7 == 0);
    SuspendScrolling();
    TakeFrameParameters();
    ResumeScrolling();
    clock.sleep_us(15000);
    TakeFrameNotices();
  }
  EXPECT_GT(ImageTable.size(), 300u);
  EXPECT_GT(Retracer.framesDrawn - frames0, 20);
  RetracerStop();
  CloseScrollerWin();
  ClearFonts();
  ImageTable.clear();
  TickerText = TickerTextRecord{};
  kvruntime_reset();
}

}  // namespace
