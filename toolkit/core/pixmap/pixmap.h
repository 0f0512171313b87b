// Area pixmap: pixmaps in six formats, palettes, copies, conversions, stretching, pixel kernels, point batches.
// May call port (surfaces) only.
//
// Threads: a pixmap belongs to one thread at a time (see pxmap.h).
#pragma once

#include "toolkit/core/pixmap/pxmap.h"
#include "toolkit/core/pixmap/pxmap_kernels.h"
#include "toolkit/core/pixmap/pxmap_points.h"
