// Headlines in the world's scripts on the real ticker: a snapshot of the
// line with outline and shadow against a reference picture that was
// rendered once and checked by eye (tests/ticker/program/data/scripts).
// With VABREL_WRITE_REFERENCES=1 in the environment the test writes the
// references instead of comparing.
#include <cstdlib>
#include <memory>
#include <string>

#include "program_support.h"
#include "support/test_support.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/port/os_services.h"

namespace vabrel::test {
namespace {

struct Headline {
  const char* name;
  const char* text;
};

// The part of the 1920 x 1080 headless screen the line's start takes (the
// line runs along the top).
constexpr int kCropX = 0, kCropY = 0, kCropWidth = 760, kCropHeight = 52;

kivo::port::DecodedPicture Decode(const std::string& path) {
  kivo::port::DecodedPicture picture;
  std::string bytes, error;
  if (!kvfile_read(bytes, path.c_str())) return picture;
  auto decoder = kivo::port::make_os_picture_decoder();
  decoder->decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture, error);
  return picture;
}

class Scripts : public ProgramTest, public ::testing::WithParamInterface<Headline> {};

TEST_P(Scripts, TheLineShowsTheHeadlineAsTheReferenceDoes) {
  WriteSettings([] {
    TickerSettings.messageMode = kModeFeeds;
    TickerSettings.speed = 0;  // the text stands at the left edge
    TickerSettings.outlineWidth = 1;
    TickerSettings.shadowX = 2;
    TickerSettings.shadowY = 2;
  });
  ASSERT_TRUE(kvfile_writetext(std::string(GetParam().text) + "\n", InApp("news.txt").c_str()));
  ASSERT_TRUE(kvfile_writetext("1," + InApp("news.txt") + "\n", InApp("feeds.txt").c_str()));
  ASSERT_EQ(WaitExit(StartTicker({"-snapshot=" + InApp("shot.png"), "-snapshotafter=5"}), 40), 0);
  const kivo::port::DecodedPicture shot = Decode(InApp("shot.png"));
  ASSERT_GE(shot.width, kCropX + kCropWidth);
  ASSERT_GE(shot.height, kCropY + kCropHeight);

  kvpxmap crop;
  kvpxmap_init(&crop);
  crop.width = kCropWidth;
  crop.height = kCropHeight;
  crop.format = KVPX_TRUECOLOR;
  ASSERT_TRUE(kvpxmap_allocate(&crop));
  auto* pixels = static_cast<uint32_t*>(crop.data);
  for (int y = 0; y < kCropHeight; ++y)
    for (int x = 0; x < kCropWidth; ++x)
      pixels[y * kCropWidth + x] = shot.pixels[size_t(kCropY + y) * size_t(shot.width) + size_t(kCropX + x)] & 0xFFFFFF;

  const std::string reference =
      kivo::test::source_path(std::string("tests/ticker/program/data/scripts/") + GetParam().name + ".png");
  const char* write = std::getenv("VABREL_WRITE_REFERENCES");
  if (write && std::string(write) == "1") {
    EXPECT_TRUE(kvpxmap_savetofile(&crop, "%s", reference.c_str()));
    kvpxmap_free(&crop);
    return;
  }
  const kivo::port::DecodedPicture expected = Decode(reference);
  ASSERT_EQ(expected.width, kCropWidth) << reference;
  ASSERT_EQ(expected.height, kCropHeight);
  int first = -1;
  for (int i = 0; i < kCropWidth * kCropHeight && first < 0; ++i)
    if ((expected.pixels[size_t(i)] & 0xFFFFFF) != pixels[i]) first = i;
  if (first >= 0) {
    kvpxmap_savetofile(&crop, "%s", InApp("line.png").c_str());
    ADD_FAILURE() << "first difference at x=" << first % kCropWidth << " y=" << first / kCropWidth
                  << "; the line as drawn: " << InApp("line.png");
  }
  kvpxmap_free(&crop);
}

INSTANTIATE_TEST_SUITE_P(
    Headlines, Scripts,
    ::testing::Values(Headline{"chinese", "中国经济增长放缓：北京宣布新的刺激措施"},
                      Headline{"japanese", "東京でひらがなとカタカナ：新しい駅が開業"},
                      Headline{"arabic", "القاهرة: افتتاح المتحف المصري الكبير"},
                      Headline{"hebrew", "ירושלים: 25 אלף איש בהפגנה 2024"},
                      Headline{"hindi", "नई दिल्ली में भारी बारिश"},
                      Headline{"mixed", "Athens Αθήνα · Москва Moscow · Zürich"},
                      // Lam-alef ligatures and harakat on their letters.
                      Headline{"arabic_marks", "السَّلامُ عَلَيْكُمْ: لا إِلَهَ 2025"},
                      // A zero-width non-joiner keeps two letters of a word apart.
                      Headline{"persian", "تهران: می‌خواهم بدانم"},
                      Headline{"hebrew_points", "בְּרֵאשִׁית בָּרָא אֱלֹהִים 1948"},
                      // Vowel signs and tone marks stacked above the letters.
                      Headline{"thai", "น้ำท่วมหนักที่เชียงใหม่"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vabrel::test
