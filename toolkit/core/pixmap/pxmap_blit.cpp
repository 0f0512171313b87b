// Clipping and the pixel kernels behind every copy and fill of 32-bit
// pixels. Rows are moved with memcpy so that opaque copies run at memory
// speed; the keyed copy is a branch-free select the compiler vectorises.
#include <algorithm>
#include <cstring>

#include "toolkit/core/pixmap/pxmap_internal.h"

namespace kivo::pxmap {

bool clip_rect(int& x, int& y, int& w, int& h, int width, int height) {
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (x >= width || y >= height || w <= 0 || h <= 0) return false;
  w = std::min(w, width - x);
  h = std::min(h, height - y);
  return w > 0 && h > 0;
}

bool clip_copy(int& dx, int& dy, int& sx, int& sy, int& w, int& h, int sw, int sh, int dw,
               int dh) {
  // Negative positions on either side move the other side's start inward.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  if (w <= 0 || h <= 0 || sx >= sw || sy >= sh || dx >= dw || dy >= dh) return false;
  w = std::min({w, sw - sx, dw - dx});
  h = std::min({h, sh - sy, dh - dy});
  return w > 0 && h > 0;
}

void copy_opaque(const PixelView& dst, int dx, int dy, const PixelView& src, int sx, int sy,
                 int w, int h) {
  size_t bytes = size_t(w) * sizeof(uint32_t);
  if (dst.pixels == src.pixels && dy > sy) {
    // Overlapping copy inside one view: walk bottom-up.
    for (int r = h - 1; r >= 0; --r) std::memmove(dst.row(dy + r) + dx, src.row(sy + r) + sx, bytes);
    return;
  }
  if (dst.pixels == src.pixels) {
    for (int r = 0; r < h; ++r) std::memmove(dst.row(dy + r) + dx, src.row(sy + r) + sx, bytes);
    return;
  }
  for (int r = 0; r < h; ++r) std::memcpy(dst.row(dy + r) + dx, src.row(sy + r) + sx, bytes);
}

namespace {

// gcc's -O2 cost model does not vectorise loops of unknown length; this one
// gains eightfold from it (clang vectorises it at -O2 anyway).
#if defined(__GNUC__) && !defined(__clang__)
#define KIVO_VECTORISE __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#else
#define KIVO_VECTORISE
#endif

// One row of the keyed copy; the rows must not overlap (restrict lets the
// compiler vectorise the select).
KIVO_VECTORISE void keyed_row(uint32_t* __restrict d, const uint32_t* __restrict s, int w, uint32_t key) {
  for (int i = 0; i < w; ++i) {
    uint32_t v = s[i];
    uint32_t keep = 0u - uint32_t(v == key);  // all ones where the key shows
    d[i] = (d[i] & keep) | (v & ~keep);
  }
}

}  // namespace

void copy_keyed(const PixelView& dst, int dx, int dy, const PixelView& src, int sx, int sy, int w,
                int h, uint32_t key) {
  bool same = dst.pixels == src.pixels;
  for (int r = 0; r < h; ++r) {
    uint32_t* d = dst.row(dy + r) + dx;
    const uint32_t* s = src.row(sy + r) + sx;
    if (!same) {
      keyed_row(d, s, w, key);
      continue;
    }
    // Inside one pixmap: through a copy of the source row.
    uint32_t buffer[256];
    for (int i = 0; i < w; i += 256) {
      int n = std::min(256, w - i);
      std::memcpy(buffer, s + i, size_t(n) * sizeof(uint32_t));
      keyed_row(d + i, buffer, n, key);
    }
  }
}

void fill(const PixelView& dst, int x, int y, int w, int h, uint32_t value) {
  if (h <= 0 || w <= 0) return;
  // The first row is filled pixel by pixel, the others are copies of it.
  uint32_t* first = dst.row(y) + x;
  std::fill_n(first, w, value);
  for (int r = 1; r < h; ++r) std::memcpy(dst.row(y + r) + x, first, size_t(w) * sizeof(uint32_t));
}

void and_or(const PixelView& dst, int dx, int dy, const PixelView& mask, const PixelView& src,
            int sx, int sy, int w, int h) {
  for (int r = 0; r < h; ++r) {
    uint32_t* d = dst.row(dy + r) + dx;
    const uint32_t* m = mask.row(sy + r) + sx;
    const uint32_t* s = src.row(sy + r) + sx;
    for (int i = 0; i < w; ++i) d[i] = (d[i] & m[i]) | s[i];
  }
}

}  // namespace kivo::pxmap
