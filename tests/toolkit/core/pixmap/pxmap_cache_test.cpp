// kvPxMapCache, the save-under buffer.
#include <gtest/gtest.h>

#include <vector>

#include "pxmap_test_util.h"
#include "support/test_support.h"

namespace {

using namespace kivo::test;

class SaveUnder : public HeadlessTest {};

TEST_F(SaveUnder, RestoresExactly) {
  constexpr int T = 0xF00000;  // the default transparent colour is saved too
  for (uint32_t f : {KVPX_TRUECOLOR, KVPX_PALETTE8, KVPX_SERVER, KVPX_DIRECTX}) {
    kvpxmap p = pxmap_from(f, 3, 2, {1, T & 0xFF, 3, 4, f == KVPX_PALETTE8 ? 255 : T, 6});
    std::vector<int> before = pixels_of(p);
    kvPxMapCache cache;
    EXPECT_FALSE(cache.valid);
    cache.save(&p, 1, 0, 2, 2);
    EXPECT_TRUE(cache.valid);
    kvpxmap_clear(&p, 9);
    cache.restore();
    std::vector<int> after = pixels_of(p);
    EXPECT_EQ(after, (std::vector<int>{9, before[1], before[2], 9, before[4], before[5]})) << f;
    cache.save(&p, 0, 0, 1, 1);  // another size re-allocates
    EXPECT_EQ(cache.saved.width, 1);
    cache.discard();
    EXPECT_FALSE(cache.valid);
    cache.restore();  // nothing to restore
    kvpxmap_free(&p);
  }
}

}  // namespace
