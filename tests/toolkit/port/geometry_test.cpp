// Rectangles united and intersected; an empty one counts as nothing.
#include "toolkit/port/geometry.h"

#include <gtest/gtest.h>

namespace {

using kivo::port::Rect;

TEST(Geometry, RectanglesUniteAndIntersect) {
  struct Case {
    const char* what;
    Rect a, b, united, common;
  };
  const Case cases[] = {
      {"overlapping", {0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}, {5, 5, 5, 5}},
      {"one inside the other", {0, 0, 10, 10}, {2, 3, 4, 5}, {0, 0, 10, 10}, {2, 3, 4, 5}},
      {"apart", {0, 0, 4, 4}, {10, 10, 2, 2}, {0, 0, 12, 12}, {}},
      {"touching edges meet nowhere", {0, 0, 4, 4}, {4, 0, 4, 4}, {0, 0, 8, 4}, {}},
      {"an empty first", {}, {7, 8, 2, 3}, {7, 8, 2, 3}, {}},
      {"an empty second away from the first", {7, 8, 2, 3}, {100, 100, 0, 0}, {7, 8, 2, 3}, {}},
      {"negative corners", {-5, -5, 10, 10}, {0, 0, 10, 10}, {-5, -5, 15, 15}, {0, 0, 5, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unite(c.a, c.b), c.united) << c.what;
    EXPECT_EQ(unite(c.b, c.a), c.united) << c.what << ", the other way round";
    EXPECT_EQ(intersect(c.a, c.b), c.common) << c.what;
  }
}

}  // namespace
