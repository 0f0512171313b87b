// The picture loader: fetches and converts the registered pictures of the
// ImageTable into the "imgcache" bitmaps and scales them for the line or the
// slide. Main thread only; the table changes while scrolling is suspended.
#pragma once

#include <string>

#include "ticker/core/image_table.h"

// The bitmaps of the converted pictures, in AppData: "imgcache/%05u.bmp".
constexpr const char* kImageCacheFolder = "imgcache";
// Thumbnails for the settings window fit into this box.
constexpr int kThumbnailMaxWidth = 380;
constexpr int kThumbnailMaxHeight = 140;

// The scaled pictures together hold at most this many bytes (4 per
// pixel); a picture on the line is at most this many line widths wide.
constexpr long long kScaledPicturesBytesMax = 256ll << 20;
constexpr int kPictureLineWidthsMax = 4;

struct ImageLoaderRecord {
  // The budget of the scaled pictures (kScaledPicturesBytesMax; tests
  // make it smaller).
  long long scaledBytesMax = kScaledPicturesBytesMax;
  // 200 ms ticks until the pictures are loaded again (the settings window
  // sets it after the line height changed); 0: none pending.
  int reloadCountdown = 0;
  // The next load scales every picture anew; the load clears it.
  bool forceRescale = false;
};
extern ImageLoaderRecord ImageLoader;

// Loads every registered picture that is neither loaded nor failed (with
// `reloadDivider` also the divider picture again), then scales every loaded
// picture whose size for the line (or, in presentation mode, the slide) or
// drawing format changed. Pictures are read from local files (only for
// texts whose origin may show them, ImageEntry::localFiles), or fetched from their address, or from the
// address relative to the text's source. A picture that cannot be found,
// fetched or decoded is marked failed and never tried again in this run.
// Scrolling is suspended while the table changes and left as it was.
// The scaled copies stay within ImageLoader.scaledBytesMax: the pictures of
// the latest text get the room first, copies used longest ago are dropped
// (and made again from "imgcache" when a text asks for them), and a picture
// that still does not fit is left out with one log line.
// Fetching runs on a thread of its own, one batch at a time, within the
// download limits: the call does not wait for it, the line and the main
// loop go on, and the fetched pictures are loaded by the next LoadImages
// after the batch is done (FinishPictureFetches).
void LoadImages(bool reloadDivider);

// The main loop's step (and, with `wait`, the tests'): when the batch of
// web pictures is done, loads what it fetched and starts the pictures that
// waited for it. With `wait`, waits until no batch runs.
void FinishPictureFetches(bool wait);
bool PictureFetchRunning();
// Abandons the running batch (at exit, from the toolkit's exit hook); its
// pictures are fetched again by a later load.
void CancelPictureFetches();

// The main loop's fifth-timer step: counts reloadCountdown down and loads
// the pictures again when it reaches 0.
void CountDownImageReload();

// The thumbnail of a loaded picture (made on first use and kept), or null.
const kvImage* ImageThumbnail(int index);

// ---- Sizes (pure) ----
// The thumbnail size of a w x h picture: at most 380 x 140, same aspect.
void ThumbnailSize(int w, int h, int& tw, int& th);
// A w x h picture on a line of glyph height g: g high, width in proportion,
// at most kPictureLineWidthsMax line widths (lineWidth; none when 0).
void LineSize(int w, int h, int g, int lineWidth, int& sw, int& sh);
// A w x h picture fitted into the slide (slideWidth x slideHeight).
void SlideSize(int w, int h, int slideWidth, int slideHeight, int& sw, int& sh);

// The address a relative picture name has in a text fetched from `source`
// (a web address): names starting with "//" get "http:", names starting
// with "/" go to the source's server, others to the source's folder.
// Empty when the source is not a web address.
std::string PictureAddressFor(const std::string& name, const std::string& source);
