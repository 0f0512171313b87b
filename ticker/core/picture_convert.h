// ConvertPictureToBmp: any picture file the ticker shows (GIF, JPEG, PNG,
// WebP, BMP, PCX, PPM, XPM) turned into a BMP file. Main thread only.
#pragma once

#include "toolkit/core/pixmap/pixmap.h"

// Pictures larger than this are refused before they are read.
constexpr long long kPictureFileMaxBytes = 64LL << 20;

// Reads `picture` into a new truecolor pixmap `out` (whatever out held is
// released). False, with a log line, for missing, damaged or oversized files.
bool LoadPictureFile(const char* picture, kvpxmap* out);

// True when the picture could be read and was written as `bmp` (under a
// temporary name, then renamed).
bool ConvertPictureToBmp(const char* picture, const char* bmp);
