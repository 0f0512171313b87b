// ImageTable: the pictures the ticker text refers to (entry 0 unused), each
// registered once by name. Main thread only; entries change while scrolling
// is suspended, and the frame clock reads the scaled pictures while it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ticker/core/text_origin.h"
#include "toolkit/core/draw/draw.h"

// The name of "no picture" (index 0).
constexpr const char* kNoPicture = "none";
// The divider picture the text assembly refers to by name.
constexpr const char* kDividerPictureName = "customdivider.bmp";
// Names and sources are kept up to this many characters.
constexpr size_t kImageNameMax = 249;
// The table is created with, and grows by, this many entries.
constexpr int kImageTableStep = 100;
// More distinct pictures than this in one run are not registered (each
// entry holds a picture; a text listing thousands of addresses must not use
// up the memory).
constexpr int kImageTableMax = 10000;

struct ImageEntry {
  bool loaded = false;          // converted; its sizes are known
  kvImage picture;              // the copy scaled for display
  kvImage thumbnail;            // at most 380 x 140 (ImageThumbnail makes it)
  int scaledWidth = 0, scaledHeight = 0;
  std::string name;             // as written in the text
  std::string source;           // the source the name was registered from
  bool localFiles = false;      // registered by a text that may show local files
  bool possiblyTransparent = false;  // ".gif" or ".png" in the name
  std::string cacheFile;        // "imgcache/%05u.bmp"
  int sourceWidth = 0, sourceHeight = 0;
  bool failed = false;          // loading failed; not tried again
  bool fetching = false;        // being fetched from the web (main thread only)
  // The picture budget: the use (PictureUse) a text last asked for the
  // picture in, and the use it was dropped or left out in (its scaled copy
  // is then made again only when a later text asks for it).
  uint64_t lastUse = 0, droppedUse = 0;
};

// Entries are allocated one by one so that they never move. The table is
// never destroyed (its pictures must not outlive the toolkit at exit).
extern std::vector<std::unique_ptr<ImageEntry>>& ImageTable;

// The entry of a text position's image index, or null.
inline const ImageEntry* ImageAt(int index) {
  if (index <= 0 || index >= static_cast<int>(ImageTable.size())) return nullptr;
  return ImageTable[static_cast<size_t>(index)].get();
}

// Whether an entry has a scaled picture to draw (a loaded picture the
// budget left out has none).
inline bool PictureReady(const ImageEntry* e) { return e && e->loaded && e->picture.data; }

// The uses of the table: every text assembly starts a new one
// (StartPictureUse); ImageIndexFor marks the entries asked for with it.
uint64_t StartPictureUse();
uint64_t CurrentPictureUse();

// The index of the picture `name` (0 for "none" or an empty name). A new
// name takes the first free entry (the table grows by kImageTableStep when
// none is free) with `source` as the base of a relative name, and is logged
// as "IMG[%d]=%s"; it is loaded by LoadImages. 0 when the table is full.
// The picture may be read from a local file only when the text's origin
// allows it (MayDriveDesktop); without an origin it is that of the source.
int ImageIndexFor(const std::string& name, const std::string& source, TextOrigin origin);
int ImageIndexFor(const std::string& name, const std::string& source);
