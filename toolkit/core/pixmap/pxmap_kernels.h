// Pixel views of pixmaps and surfaces, clipping, and the copy and fill
// kernels every pixmap copy, window paint and ticker frame is built from.
//
// Threads: the kernels touch only the views they are given; the caller owns
// the pixmaps (one thread at a time).
#pragma once

#include <cstddef>
#include <cstdint>

struct kvpxmap;

namespace kivo::pxmap {

// A rectangle of 0x00RRGGBB pixels: a truecolor pixmap or a surface.
struct PixelView {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  uint32_t* row(int y) const { return pixels + ptrdiff_t(y) * stride; }
};

// The 32-bit pixels of a truecolor, server or directx pixmap (empty view for
// other formats or missing storage).
PixelView pixel_view(const kvpxmap* p);

// Clips a copy of (sx, sy, w, h) from a source of size sw x sh to (dx, dy) on
// a destination of size dw x dh. Adjusts all six values; false if empty.
bool clip_copy(int& dx, int& dy, int& sx, int& sy, int& w, int& h, int sw, int sh, int dw,
               int dh);
// Clips (x, y, w, h) to a width x height area; false if empty.
bool clip_rect(int& x, int& y, int& w, int& h, int width, int height);

// Pixel kernels on views; the rectangles must already be clipped.
void copy_opaque(const PixelView& dst, int dx, int dy, const PixelView& src, int sx, int sy,
                 int w, int h);
void copy_keyed(const PixelView& dst, int dx, int dy, const PixelView& src, int sx, int sy, int w,
                int h, uint32_t key);
void fill(const PixelView& dst, int x, int y, int w, int h, uint32_t value);
// dst = (dst & mask) | src, pixel by pixel (the masked copy of server pixmaps).
void and_or(const PixelView& dst, int dx, int dy, const PixelView& mask, const PixelView& src,
            int sx, int sy, int w, int h);

}  // namespace kivo::pxmap
