// ImageTable: the pictures the ticker text refers to (entry 0 unused), each
// with its picture scaled for the line. Filled by the picture loader on the
// main thread while scrolling is suspended; the frame clock reads the scaled
// pictures while it runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/draw/draw.h"

struct ImageEntry {
  bool loaded = false;          // converted; its sizes are known
  kvImage picture;              // the copy scaled for display
  kvImage thumbnail;            // at most 380 x 140 for the settings window
  int scaledWidth = 0, scaledHeight = 0;
  std::string name;             // as written in the text
  std::string source;           // the source the name was registered from
  bool possiblyTransparent = false;  // ".gif" or ".png" in the name
  std::string cacheFile;        // "imgcache/%05u.bmp"
  int sourceWidth = 0, sourceHeight = 0;
  bool failed = false;          // loading failed; not tried again
};

// Entries are allocated one by one so that they never move. The table is
// never destroyed (its pictures must not outlive the toolkit at exit).
extern std::vector<std::unique_ptr<ImageEntry>>& ImageTable;

// The entry of a text position's image index, or null.
inline const ImageEntry* ImageAt(int index) {
  if (index <= 0 || index >= static_cast<int>(ImageTable.size())) return nullptr;
  return ImageTable[static_cast<size_t>(index)].get();
}
