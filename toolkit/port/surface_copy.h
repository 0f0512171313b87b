// Copying a rectangle between pixel surfaces, as backends that keep pixels
// in the process do (server images, window contents).
#pragma once

#include "toolkit/port/geometry.h"
#include "toolkit/port/surfaces.h"

namespace kivo::port {

// Clips a copy of `width` × `height` pixels from (src_x, src_y) of `from`
// to (dst_x, dst_y) of `to` so that every pixel lies in both surfaces
// (negative corners move both sides); false when nothing is left.
bool ClipCopy(const Surface& from, int& src_x, int& src_y, int& width, int& height, const Surface& to, int& dst_x,
              int& dst_y);

// Copies a rectangle that lies in both surfaces (one ClipCopy has clipped).
void CopyRect(const Surface& from, int src_x, int src_y, int width, int height, const Surface& to, int dst_x,
              int dst_y);

// Copies `width` × `height` pixels from (src_x, src_y) of `from` to
// (dst_x, dst_y) of `to`, clipped to both surfaces (negative corners move
// both sides). Returns the rectangle written in `to`; empty (width and
// height 0) when nothing was, or when either surface has no pixels.
Rect CopyClipped(const Surface& from, int src_x, int src_y, int width, int height, const Surface& to, int dst_x,
                 int dst_y);

}  // namespace kivo::port
