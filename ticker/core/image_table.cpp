#include "ticker/core/image_table.h"

#include "ticker/core/log.h"
#include "ticker/core/state.h"

std::vector<std::unique_ptr<ImageEntry>>& ImageTable = *new std::vector<std::unique_ptr<ImageEntry>>;

namespace {

uint64_t pictureUse = 1;

// Adds kImageTableStep empty entries while no frame is drawn (the frame
// clock reads the table's size).
bool GrowTable() {
  if (ImageTable.size() >= size_t(kImageTableMax)) return false;
  ScrollingPause pause;
  const size_t target = std::min(ImageTable.size() + kImageTableStep, size_t(kImageTableMax));
  ImageTable.reserve(target);
  while (ImageTable.size() < target) ImageTable.push_back(std::make_unique<ImageEntry>());
  return true;
}

}  // namespace

uint64_t StartPictureUse() { return ++pictureUse; }
uint64_t CurrentPictureUse() { return pictureUse; }

int ImageIndexFor(const std::string& name, const std::string& source) {
  return ImageIndexFor(name, source, OriginOfSource(source));
}

int ImageIndexFor(const std::string& rawName, const std::string& rawSource, TextOrigin origin) {
  const std::string name = rawName.substr(0, kImageNameMax);
  if (name.empty() || name == kNoPicture) return 0;
  int free = 0;
  for (size_t i = 1; i < ImageTable.size(); ++i) {
    const ImageEntry* e = ImageTable[i].get();
    if (!e) continue;
    if (e->name == name) {
      ImageTable[i]->lastUse = pictureUse;
      return int(i);
    }
    if (!free && e->name.empty()) free = int(i);
  }
  if (!free) {
    const size_t first = std::max<size_t>(ImageTable.size(), 1);
    if (!GrowTable() || first >= ImageTable.size()) {
      static bool reported = false;
      if (!reported) LogLine("picture table full (%d pictures), further pictures are not shown", kImageTableMax);
      reported = true;
      return 0;
    }
    free = int(first);
  }
  ImageEntry& e = *ImageTable[size_t(free)];
  e.name = name;
  e.source = rawSource.substr(0, kImageNameMax);
  e.localFiles = MayDriveDesktop(origin);
  e.lastUse = pictureUse;
  LogLine("IMG[%d]=%s", free, name.c_str());
  return free;
}
