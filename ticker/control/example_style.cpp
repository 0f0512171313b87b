#include "ticker/control/example_style.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ticker/control/download_cycle.h"
#include "ticker/core/ticker_text.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/control/quick_style.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/window/window.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/runtime/runtime.h"

namespace {

constexpr int kFontLine = 15;  // the only text line (1-based)
constexpr int kPictureWidth = 600;

int Number(const std::string& line) {
  const char* p = line.c_str();
  char* end = nullptr;
  long long value = std::strtoll(p, &end, 10);
  if (end == p) return 0;
  if (value > 0x7FFFFFFFLL) return 0x7FFFFFFF;
  if (value < -0x7FFFFFFFLL) return -0x7FFFFFFF;
  return int(value);
}

// The file's first kExampleStyleLines lines without their line ends; false
// when there are fewer.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  const long long size = kvfile_size(path.c_str());
  if (size < 0 || size > kExampleStyleMaxBytes) return false;
  std::string text;
  if (!kvfile_read(text, path.c_str())) return false;
  size_t start = 0;
  while (int(lines.size()) < kExampleStyleLines && start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return int(lines.size()) == kExampleStyleLines;
}

}  // namespace

std::string ExampleStyleName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "example%04d.cfg", number);
  return name;
}

bool LoadExampleStyle(int number) {
  const std::string path = InDataDir(ExampleStyleName(number));
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) {
    if (kvfile_exists(path.c_str())) LogLine("example style not usable: %s", path.c_str());
    return false;
  }
  auto value = [&lines](int line) { return Number(lines[size_t(line - 1)]); };
  auto flag = [&value](int line) { return value(line) != 0 ? 1 : 0; };
  TickerSettingsRecord& s = TickerSettings;
  s.outlineColor = value(6);
  s.outlineColorFixed = flag(7);
  s.outlineDarken = value(8);
  s.shadowDarken = value(9);
  s.shadowColor = value(13);
  s.shadowColorFixed = flag(14);
  std::string font = lines[kFontLine - 1];
  ClipSettingsText(font);

  TickerState.line.scrollSuspended = true;
  if (!flag(21)) QuickStyleWithoutAntialiasOnce();
  ApplyQuickStyle({.textColor = value(1),
                   .textColor2 = value(2),
                   .backgroundColor = value(3),
                   .backgroundColor2 = value(4),
                   .font = font,
                   .yOffset = value(16),
                   .speed = value(20),
                   .frameWidth = value(17),
                   .frameColor = value(19),
                   .frameStyle = value(18),
                   .outlineWidth = value(5),
                   .outlineValue = s.outlineColor,
                   .shadowOn = true,
                   .shadowX = value(10),
                   .shadowY = value(11),
                   .shadowValue = value(12)});
  s.dividerOn = 1;
  s.messageMode = kModeFeeds;
  ApplyTextMode();
  TickerState.line.scrollSuspended = false;
  // Step: reset the text state so the new look starts with a fresh text.
  return true;
}

bool SaveExampleStyle() {
  if (!kvfile_exists(InDataDir(kAuthoringMarker).c_str())) return false;
  int number = 1;
  while (kvfile_exists(InDataDir(ExampleStyleName(number)).c_str())) ++number;
  const std::string path = InDataDir(ExampleStyleName(number));
  LogLine("New example %s", path.c_str());
  const TickerSettingsRecord& s = TickerSettings;
  std::string text;
  for (int v : {s.textColor, s.textColor2, s.backgroundColor, s.backgroundColor2, s.outlineWidth, s.outlineColor,
                s.outlineColorFixed, s.outlineDarken, s.shadowDarken, s.shadowX, s.shadowY,
                EffectiveShadowColor(s), s.shadowColor, s.shadowColorFixed})
    text += std::to_string(v) + "\n";
  text += s.fontSpec + "\n";
  for (int v : {s.yOffset, s.frameWidth, s.frameStyle, s.frameColor, s.speed, s.antialias})
    text += std::to_string(v) + "\n";
  if (!kvfile_writetext(text, path.c_str())) return false;

  // A picture of the line beside the example, with its text at the left end.
  ScrollPosition = double(TickerText.leadIn) * FontSlots[CurrentFontSlot].widths[kCodeBlank];
  WakeFrameClock();
  SetScrollPause(1000);
  kvwait(0.2);
  kvpxmap picture;
  kvpxmap_init(&picture);
  picture.width = kPictureWidth;
  picture.height = std::max(1, LineHeight());
  picture.format = KVPX_TRUECOLOR;
  bool saved = false;
  if (kvpxmap_allocate(&picture)) {
    kvllgui_grabscreen(&picture, 0, 0, s.lineX, s.lineY, picture.width, picture.height);
    char name[32];
    std::snprintf(name, sizeof name, "example%04d.pcx", number);
    saved = kvpxmap_savetofile(&picture, "%s", InDataDir(name).c_str());
  }
  kvpxmap_free(&picture);
  return saved;
}
