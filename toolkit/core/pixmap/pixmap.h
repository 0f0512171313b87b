// Area pixmap: pixmaps in six formats with their palettes, copies, conversions, stretching, point batches.
// May call port (surfaces) only.
//
// Threads: a pixmap belongs to one thread at a time (see pxmap.h).
#pragma once

#include "toolkit/core/pixmap/pxmap.h"
#include "toolkit/core/pixmap/pxmap_points.h"
