#include "toolkit/port/surface_copy.h"

#include <algorithm>
#include <cstring>

namespace kivo::port {

bool ClipCopy(const Surface& from, int& src_x, int& src_y, int& width, int& height, const Surface& to, int& dst_x,
              int& dst_y) {
  if (src_x < 0) width += src_x, dst_x -= src_x, src_x = 0;
  if (src_y < 0) height += src_y, dst_y -= src_y, src_y = 0;
  if (dst_x < 0) width += dst_x, src_x -= dst_x, dst_x = 0;
  if (dst_y < 0) height += dst_y, src_y -= dst_y, dst_y = 0;
  width = std::min({width, from.width - src_x, to.width - dst_x});
  height = std::min({height, from.height - src_y, to.height - dst_y});
  return width > 0 && height > 0;
}

void CopyRect(const Surface& from, int src_x, int src_y, int width, int height, const Surface& to, int dst_x,
              int dst_y) {
  for (int row = 0; row < height; ++row)
    std::memmove(to.pixels + size_t(dst_y + row) * size_t(to.stride) + size_t(dst_x),
                 from.pixels + size_t(src_y + row) * size_t(from.stride) + size_t(src_x), size_t(width) * 4);
}

Rect CopyClipped(const Surface& from, int src_x, int src_y, int width, int height, const Surface& to, int dst_x,
                 int dst_y) {
  if (!from.pixels || !to.pixels || !ClipCopy(from, src_x, src_y, width, height, to, dst_x, dst_y)) return {};
  CopyRect(from, src_x, src_y, width, height, to, dst_x, dst_y);
  return {dst_x, dst_y, width, height};
}

}  // namespace kivo::port
