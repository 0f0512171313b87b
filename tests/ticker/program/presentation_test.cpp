// The real ticker in presentation mode with the example presentation that
// ships with it: the first message's picture slides in above the line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "program_support.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/picture_decoder.h"

namespace vabrel::test {
namespace {

using Presentation = ProgramTest;

bool Decode(const std::string& file, kivo::port::DecodedPicture& out) {
  std::string bytes;
  std::string error;
  return kvfile_read(bytes, file.c_str()) &&
         kivo::port::backend().picture_decoder().decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                        out, error);
}

// Colours that differ by little (JPEG pictures are not exact).
bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 24) return false;
  return true;
}

TEST_F(Presentation, TheFirstSlideOfTheExamplePresentationIsShown) {
  WriteSettings([] {
    TickerSettings.messageMode = kModePresentation;
    TickerSettings.imageMode = 3;
    TickerSettings.slideShow = 1;
    TickerSettings.slideX = 700;
    TickerSettings.slideY = 200;
    TickerSettings.slideWidth = 480;
    TickerSettings.slideHeight = 300;
    TickerSettings.backgroundColor = TickerSettings.backgroundColor2 = 0x000040;
    TickerSettings.lineY = 1000;
  });
  const pid_t ticker = StartTicker({"-snapshot=" + InApp("shot.png"), "-snapshotafter=9"});
  ASSERT_EQ(WaitExit(ticker, 40), 0);
  const std::vector<std::string> log = LogTexts();
  auto logged = [&log](const std::string& text) {
    for (const std::string& line : log)
      if (line == text) return true;
    return false;
  };
  EXPECT_TRUE(logged("BildanzeigeTexte=4"));
  EXPECT_TRUE(logged("IMG[1]=eximg_car.jpg"));
  EXPECT_TRUE(logged("Scale img[1] 480x300 ->480x300"));
  EXPECT_TRUE(kvfile_exists(InApp("eximg_symbol3.gif").c_str()));  // the example pictures were copied
  EXPECT_TRUE(kvfile_exists(InApp("msg.txt").c_str()));

  kivo::port::DecodedPicture shot, car;
  ASSERT_TRUE(Decode(InApp("shot.png"), shot));
  ASSERT_TRUE(Decode(InApp("eximg_car.jpg"), car));
  int same = 0, points = 0;
  for (int y = 10; y < 300; y += 29) {
    for (int x = 10; x < 480; x += 31) {
      ++points;
      same += Near(shot.pixels[size_t(200 + y) * size_t(shot.width) + size_t(700 + x)],
                   car.pixels[size_t(y) * size_t(car.width) + size_t(x)]);
    }
  }
  EXPECT_GT(same, points * 9 / 10) << same << " of " << points;
  EXPECT_EQ(shot.pixels[size_t(100) * size_t(shot.width) + 100], 0x000040u);  // the slide window's background
}

}  // namespace
}  // namespace vabrel::test
