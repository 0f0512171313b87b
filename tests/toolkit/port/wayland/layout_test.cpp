// Outputs of different scales side by side make one toolkit desktop: each
// output in its own pixels, no two overlapping, their arrangement kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/port/wayland/layout.h"

namespace kivo::port::wayland {
namespace {

struct Case {
  std::string name;
  std::vector<LogicalOutput> outputs;
  std::vector<Rect> expected;
};

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(OutputLayout, EachOutputInItsOwnPixelsWithoutOverlapInTheSameArrangement) {
  const Case cases[] = {
      {"alone at scale 1", {{{0, 0, 1920, 1080}, 1}}, {{0, 0, 1920, 1080}}},
      {"one scale everywhere: logical × scale",
       {{{0, 0, 960, 540}, 2}, {{960, 0, 960, 540}, 2}},
       {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}},
      {"scale 2 laptop left of a scale 1 monitor",
       {{{0, 0, 1280, 800}, 2}, {{1280, 0, 1920, 1080}, 1}},
       {{0, 0, 2560, 1600}, {2560, 0, 1920, 1080}}},
      {"scale 1 monitor left of a scale 2 laptop",
       {{{0, 0, 1920, 1080}, 1}, {{1920, 0, 1280, 800}, 2}},
       {{0, 0, 1920, 1080}, {1920, 0, 2560, 1600}}},
      {"monitor lower down beside the laptop",
       {{{0, 0, 1280, 800}, 2}, {{1280, 200, 1920, 1080}, 1}},
       {{0, 0, 2560, 1600}, {2560, 400, 1920, 1080}}},
      {"monitor below the laptop",
       {{{0, 0, 1280, 800}, 2}, {{0, 800, 1920, 1080}, 1}},
       {{0, 0, 2560, 1600}, {0, 1600, 1920, 1080}}},
      {"monitor left of the origin",
       {{{-1920, 0, 1920, 1080}, 1}, {{0, 0, 1280, 800}, 2}},
       {{-1920, 0, 1920, 1080}, {0, 0, 2560, 1600}}},
      {"three in a row, scales 1, 2, 1",
       {{{0, 0, 1920, 1080}, 1}, {{1920, 0, 1280, 800}, 2}, {{3200, 0, 1920, 1080}, 1}},
       {{0, 0, 1920, 1080}, {1920, 0, 2560, 1600}, {4480, 0, 1920, 1080}}},
      {"a gap between outputs grows by the smallest scale",
       {{{0, 0, 1280, 800}, 2}, {{1380, 0, 1920, 1080}, 1}},
       {{0, 0, 2560, 1600}, {2660, 0, 1920, 1080}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Rect> placed = toolkit_rects(c.outputs);
    EXPECT_EQ(placed, c.expected);
    for (size_t i = 0; i < placed.size(); ++i)
      for (size_t j = i + 1; j < placed.size(); ++j) EXPECT_FALSE(overlap(placed[i], placed[j])) << i << " and " << j;
  }
}

}  // namespace
}  // namespace kivo::port::wayland
