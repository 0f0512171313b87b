// Copies between in-process pixel surfaces are clipped to both surfaces.
#include "toolkit/port/surface_copy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kivo::port::CopyClipped;
using kivo::port::Rect;
using kivo::port::Surface;

// A surface over `pixels` whose rows are wider than the surface (stride 8).
Surface Over(std::vector<uint32_t>& pixels, int width, int height) {
  pixels.assign(size_t(8) * size_t(height), 0);
  return Surface{pixels.data(), width, height, 8};
}

TEST(SurfaceCopy, RectanglesAreClippedToBothSurfacesAndNothingOutsideIsTouched) {
  struct Case {
    const char* what;
    int src_x, src_y, width, height, dst_x, dst_y;
    Rect written;
  };
  const Case cases[] = {
      {"inside both", 1, 1, 2, 2, 3, 2, {3, 2, 2, 2}},
      {"source corner left of and above the source", -1, -2, 3, 4, 0, 0, {1, 2, 2, 2}},
      {"destination corner left of and above the target", 0, 0, 4, 4, -2, -1, {0, 0, 2, 3}},
      {"past the target's right and bottom edges", 0, 0, 4, 4, 4, 3, {4, 3, 2, 1}},
      {"past the source's right and bottom edges", 2, 3, 9, 9, 0, 0, {0, 0, 2, 1}},
      {"wholly outside the target", 0, 0, 2, 2, 6, 0, {}},
      {"empty", 0, 0, 0, 3, 0, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> from_pixels, to_pixels;
    const Surface from = Over(from_pixels, 4, 4);  // pixel (x, y) holds 1 + x + 10 y
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) from_pixels[size_t(y) * 8 + size_t(x)] = uint32_t(1 + x + 10 * y);
    const Surface to = Over(to_pixels, 6, 4);
    const Rect written = CopyClipped(from, c.src_x, c.src_y, c.width, c.height, to, c.dst_x, c.dst_y);
    EXPECT_EQ(written, c.written) << c.what;
    // Every pixel of the target row storage, padding included: the copied
    // ones hold their source pixel, all others are untouched.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        const uint32_t got = to_pixels[size_t(y) * 8 + size_t(x)];
        const int sx = x - c.dst_x + c.src_x, sy = y - c.dst_y + c.src_y;
        const uint32_t want = written.contains(x, y) ? uint32_t(1 + sx + 10 * sy) : 0;
        EXPECT_EQ(got, want) << c.what << " at " << x << "," << y;
      }
  }
}

TEST(SurfaceCopy, SurfacesWithoutPixelsAreLeftAlone) {
  std::vector<uint32_t> pixels;
  const Surface real = Over(pixels, 4, 4);
  const Surface none{nullptr, 4, 4, 4};
  EXPECT_EQ(CopyClipped(none, 0, 0, 4, 4, real, 0, 0), Rect{});
  EXPECT_EQ(CopyClipped(real, 0, 0, 4, 4, none, 0, 0), Rect{});
}

}  // namespace
