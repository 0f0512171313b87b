#include "ticker/control/image_texts.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "ticker/control/download_cycle.h"
#include "ticker/content/image_loader.h"
#include "ticker/core/image_table.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/control/shutdown.h"
#include "ticker/core/write_failure.h"
#include "ticker/display/slide_show.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/environment/environment.h"

ImageTextsRecord ImageTexts;

namespace {

constexpr const char* kSeparator = "<p>";
constexpr const char* kPictureTag = "<img src=";

// The lines of a text, each cut at kImageTextLineMax characters (the rest
// goes on as the next line).
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    do {
      std::string piece = line.substr(0, kImageTextLineMax);
      line.erase(0, piece.size());
      piece = piece.substr(0, piece.find_first_of("\r\n"));
      lines.push_back(std::move(piece));
    } while (!line.empty());
  }
  return lines;
}

ImageTextRecord& Record(int i) {
  if (int(ImageTexts.records.size()) <= i) ImageTexts.records.resize(size_t(i) + 1);
  return ImageTexts.records[size_t(i)];
}

void RegisterPicture(ImageTextRecord& r) { r.imageIndex = ImageIndexFor(r.picture, InAppData(kImageTextsFile)); }

// The line shows the change at once.
void RestartCycle() { RestartContentCycle(); }

}  // namespace

std::string ImageTextPictureOf(const std::string& line) {
  const size_t at = line.find(kPictureTag);
  if (at == std::string::npos) return {};
  std::string name = line.substr(at + std::char_traits<char>::length(kPictureTag));
  if (!name.empty() && name[0] == '"') name.erase(0, 1);
  name = name.substr(0, name.find('>'));
  return name.substr(0, name.find('"'));
}

std::vector<ImageTextRecord> ParseImageTexts(std::string_view bytes) {
  std::vector<ImageTextRecord> records(1);
  for (std::string& line : LinesOf(std::string(bytes))) {
    if (line.find(kSeparator) != std::string::npos) {
      records.emplace_back();
      continue;
    }
    ImageTextRecord& r = records.back();
    if (line.find(kPictureTag) != std::string::npos) {
      r.picture = ImageTextPictureOf(line);
      continue;
    }
    if (!r.text.empty()) {
      r.text += '\n';
      r.text += line.empty() ? std::string_view(" ") : std::string_view(line);  // an empty line is one blank
      continue;
    }
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) r.text.append(line, first, std::string::npos);
  }
  for (ImageTextRecord& r : records)
    if (r.picture.empty()) r.picture = kNoPicture;
  return records;
}

std::string ImageTextsFileText(const std::vector<ImageTextRecord>& records, int insertAfter, int deleteAt) {
  std::string out;
  bool first = true;
  for (int i = 0; i < int(records.size()); ++i) {
    if (i != deleteAt) {
      const ImageTextRecord& r = records[size_t(i)];
      if (!first) out += "<p>\n\n";
      first = false;
      out += "<img src=\"" + (r.picture.empty() ? std::string(kNoPicture) : r.picture) + "\">\n";
      out += r.text + "\n";
    }
    if (i == insertAfter) out += "<p>\n<img src=none>\n\n";
  }
  return out;
}

void LoadImageTexts() {
  LogLine("LoadImageText");
  ImageTexts.records.clear();
  ImageTexts.count = 0;
  const std::string file = InAppData(kImageTextsFile);
  std::string bytes;
  const long long size = kvfile_size(file.c_str());
  if (size < 0 || !kvfile_read(bytes, file.c_str(), size_t(std::min(size, kImageTextsFileMax)))) {
    LogLine("no imagetext");
    return;
  }
  ImageTexts.records = ParseImageTexts(bytes);
  for (ImageTextRecord& r : ImageTexts.records) RegisterPicture(r);
  ImageTexts.count = int(ImageTexts.records.size());
  ImageTexts.current = std::clamp(ImageTexts.current, 0, ImageTexts.count - 1);
  LogLine("BildanzeigeTexte=%d", ImageTexts.count);
}

bool SaveImageTexts(int insertAfter, int deleteAt) {
  ImageTexts.records.resize(size_t(std::max(ImageTexts.count, 0)));
  const std::string out = ImageTextsFileText(ImageTexts.records, insertAfter, deleteAt);
  const std::string path = InAppData(kImageTextsFile);
  const bool ok = kvfile_writetext(out, path.c_str());
  if (!ok) ShowWriteFailure(path);
  return ok;
}

void SwapImageTexts(int a, int b) {
  if (a < 0 || b < 0 || a >= ImageTexts.count || b >= ImageTexts.count) return;
  std::swap(Record(a), Record(b));
}

void SetImageTextPicture(const std::string& picture) {
  if (ImageTexts.count == 0) return;
  ImageTextRecord& r = Record(ImageTexts.current);
  r.picture = picture;
  RegisterPicture(r);
}

void StoreImageTextEditor(const std::string& editorText) {
  if (ImageTexts.count == 0) ImageTexts.count = 1;  // the first record of an empty table
  Record(ImageTexts.current).text = editorText;
}

bool NextImageText(const std::string& editorText) {
  StoreImageTextEditor(editorText);
  if (ImageTexts.current >= ImageTexts.count - 1) return false;
  ++ImageTexts.current;
  return true;
}

bool PreviousImageText(const std::string& editorText) {
  StoreImageTextEditor(editorText);
  if (ImageTexts.current <= 0) return false;
  --ImageTexts.current;
  return true;
}

bool AddImageText(const std::string& editorText) {
  StoreImageTextEditor(editorText);
  SaveImageTexts(ImageTexts.current, -1);
  ++ImageTexts.current;
  LoadImageTexts();
  RestartCycle();
  return true;
}

bool DeleteImageText(const std::string& editorText) {
  StoreImageTextEditor(editorText);
  SaveImageTexts(-1, ImageTexts.current);
  LoadImageTexts();
  if (ImageTexts.current >= ImageTexts.count) ImageTexts.current = std::max(0, ImageTexts.count - 1);
  RestartCycle();
  return true;
}

namespace {

bool MoveImageText(const std::string& editorText, int step) {
  StoreImageTextEditor(editorText);
  const int other = ImageTexts.current + step;
  if (other < 0 || other >= ImageTexts.count) return false;
  SwapImageTexts(ImageTexts.current, other);
  SaveImageTexts(-1, -1);
  LoadImageTexts();
  ImageTexts.current = other;
  RestartCycle();
  return true;
}

}  // namespace

bool MoveImageTextToFront(const std::string& editorText) { return MoveImageText(editorText, -1); }
bool MoveImageTextToBack(const std::string& editorText) { return MoveImageText(editorText, +1); }

void UpdateImageTexts(const std::string& editorText) {
  StoreImageTextEditor(editorText);
  SaveImageTexts(-1, -1);
  RestartCycle();
}

void EditPresentationBackground(const std::string& editorText) {
  UpdateImageTexts(editorText);
  if (CreateSlideBackground()) kvshellrun(InAppData(kSlideBackgroundFile).c_str());
  QuitTicker(false);
}

bool IsPictureName(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* extension : {".bmp", ".gif", ".jpg", ".jpeg", ".png", ".webp"})
    if (lower.find(extension) != std::string::npos) return true;
  return false;
}

bool ChooseImageTextPicture(const std::string& editorText, const std::string& picture, PictureOrigin origin) {
  if (!IsPictureName(picture)) return false;
  if (origin != PictureOrigin::clipboard && !kvfile_exists(picture.c_str())) return false;
  LogLine(origin == PictureOrigin::dropped ? "dropped: %s" : "add: %s", picture.c_str());
  LogLine("  ok, add image");
  StoreImageTextEditor(editorText);
  SetImageTextPicture(picture);
  SaveImageTexts(-1, -1);
  LoadImages(false);
  RestartCycle();
  return true;
}
