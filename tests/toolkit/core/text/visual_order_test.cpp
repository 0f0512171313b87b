// The visual order of a line from its bidi levels: every run at or above a
// level is reversed, from the highest level down to the lowest odd one; and
// the mirrored partners of paired characters.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/core/text/text.h"

namespace {

TEST(VisualOrder, RunsAreReversedFromTheHighestLevelDown) {
  struct Case {
    const char* what;
    std::vector<uint8_t> levels;
    std::vector<int> order;
  } cases[] = {
      {"empty", {}, {}},
      {"left to right", {0, 0, 0}, {0, 1, 2}},
      {"right to left", {1, 1, 1}, {2, 1, 0}},
      {"a right-to-left word inside a line", {0, 0, 1, 1, 1, 0}, {0, 1, 4, 3, 2, 5}},
      {"a number inside right-to-left text", {1, 1, 2, 2, 1, 1}, {5, 4, 2, 3, 1, 0}},
      {"two numbers apart", {1, 2, 2, 1, 2, 1}, {5, 4, 3, 1, 2, 0}},
      {"an embedding three deep", {0, 1, 2, 3, 3, 2, 1}, {0, 6, 2, 4, 3, 5, 1}},
      {"an even level alone is not reversed", {2, 2, 0}, {0, 1, 2}},
      {"levels past the deepest count as the deepest", {126, 200, 125}, {2, 1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(kivo::VisualOrder(c.levels), c.order) << c.what;
}

TEST(VisualOrder, PairedCharactersMirrorBothWays) {
  const char32_t pairs[][2] = {{U'(', U')'}, {U'[', U']'}, {U'{', U'}'}, {U'<', U'>'}, {U'\u00AB', U'\u00BB'},
                               {U'\u2264', U'\u2265'}, {U'\u300C', U'\u300D'}};
  for (const auto& p : pairs) {
    EXPECT_EQ(kivo::MirroredCharacter(p[0]), p[1]);
    EXPECT_EQ(kivo::MirroredCharacter(p[1]), p[0]);
  }
  for (char32_t c : {U'a', U'1', U'-', U'\u05D0', U'\u201C'}) EXPECT_EQ(kivo::MirroredCharacter(c), c);
}

}  // namespace
