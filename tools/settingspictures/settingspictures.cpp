// Draws the pictures the settings pages show beside their controls: the six
// quick-set examples as small previews of the line in their colours and
// fonts ("example1.bmp" .. "example6.bmp"), one preview per additional
// example style of the folder ("example0001.cfg" gets "example0001.pcx"),
// the shadow and outline effects ("shadow.bmp", "rand.bmp") and two lines
// on a screen ("orv_2ndlines.bmp").
//
//   settingspictures DATA_FOLDER     (run by tools/gen-settings-pictures)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/core/draw/draw.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/runtime/runtime.h"

namespace {

// One quick-set example as the line shows it (the colours and effects of
// the examples' table in the Quick set page's handler).
struct Look {
  int text, text2, bg, bg2;
  const char* font;  // smaller than on the line: the picture is a preview
  int frameWidth, frameColour;
  int outline, outlineColour;
  int shadowX, shadowY, shadowColour;  // shadow off when both offsets are 0
};

constexpr int kPreviewWidth = 280, kPreviewHeight = 44;

int Mix(int a, int b, int num, int den) {
  int out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= (ca + (cb - ca) * num / std::max(1, den)) << shift;
  }
  return out;
}

void Gradient(kvImage& image, int x, int y, int w, int h, int top, int bottom) {
  for (int row = 0; row < h; ++row) kvpxmap_fillrect(&image, x, y + row, w, 1, Mix(top, bottom, row, h - 1));
}

// Text with an optional outline (drawn around it) and shadow (drawn first,
// offset); the text colour runs from colour to colour2 top to bottom by
// drawing it in bands.
void EffectText(kvImage& image, int font, int x, int y, const char* text, const Look& l) {
  const kvfont* f = kvfont_record(font);
  const int h = f ? f->ysize : 20;
  if (l.shadowX != 0 || l.shadowY != 0)
    kvfont_drawtext(&image, font, x + l.shadowX, y - l.shadowY, l.shadowColour, false, false, -1, 0, -1, text);
  for (int d = 1; d <= l.outline; ++d)
    for (int dx = -d; dx <= d; dx += d)
      for (int dy = -d; dy <= d; dy += d)
        if (dx || dy) kvfont_drawtext(&image, font, x + dx, y + dy, l.outlineColour, false, false, -1, 0, -1, text);
  if (l.text == l.text2) {
    kvfont_drawtext(&image, font, x, y, l.text, false, false, -1, 0, -1, text);
    return;
  }
  // Bands: draw the text into a scratch image per band and copy the band.
  kvImage band(image.width(), image.height());
  constexpr int kBands = 6;
  for (int b = 0; b < kBands; ++b) {
    band.clear(0xFF00FF);
    kvfont_drawtext(&band, font, x, y, Mix(l.text, l.text2, b, kBands - 1), false, false, -1, 0, -1, text);
    const int y0 = y + h * b / kBands, y1 = y + h * (b + 1) / kBands;
    for (int py = std::max(0, y0); py < std::min(image.height(), y1); ++py)
      for (int px = 0; px < image.width(); ++px) {
        const int c = kvpxmap_getpixel(&band, px, py) & 0xFFFFFF;
        if (c != 0xFF00FF) kvpxmap_setpixel(&image, px, py, c);
      }
  }
}

bool Save(kvImage& image, const std::string& folder, const char* name) {
  const std::string path = folder + "/" + name;
  if (kvpxmap_savetofile(&image, "%s", path.c_str())) return true;
  std::fprintf(stderr, "settingspictures: cannot write %s\n", path.c_str());
  return false;
}

void DrawPreview(kvImage& image, const Look& l, const char* text) {
  Gradient(image, 0, 0, kPreviewWidth, kPreviewHeight, l.bg, l.bg2);
  const int font = kvfont_loadsystem("%s", l.font);
  const kvfont* f = kvfont_record(font);
  const int y = (kPreviewHeight - (f ? f->ysize : 20)) / 2;
  EffectText(image, font, 8, y, text, l);
  for (int i = 0; i < l.frameWidth; ++i) {
    kvpxmap_fillrect(&image, 0, i, kPreviewWidth, 1, l.frameColour);
    kvpxmap_fillrect(&image, 0, kPreviewHeight - 1 - i, kPreviewWidth, 1, l.frameColour);
  }
  kvdraw_rect(&image, 0, 0, kPreviewWidth, kPreviewHeight, 0x808080);
}

bool Preview(const std::string& folder, int number, const Look& l) {
  kvImage image(kPreviewWidth, kPreviewHeight);
  DrawPreview(image, l, number == 6 ? "Presentation +++" : "Vabrel news +++ Headlines");
  return Save(image, folder, ("example" + std::to_string(number) + ".bmp").c_str());
}

// The additional example styles: 21 lines each (text colours, background
// colours, outline width and colour, ..., the font in line 15, the frame
// width in line 17 and its colour in line 19); the preview draws the font at
// two thirds of its size.
bool StylePreviews(const std::string& folder) {
  bool ok = true;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 15 || name.rfind("example", 0) != 0 || name.substr(11) != ".cfg") continue;
    std::ifstream in(entry.path());
    std::vector<std::string> lines;
    for (std::string line; lines.size() < 21 && std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    if (lines.size() < 21) continue;
    auto value = [&lines](int n) { return std::atoi(lines[size_t(n - 1)].c_str()); };
    std::string font = lines[14];
    const size_t at = font.find("points=");
    if (at != std::string::npos) {
      const int points = std::max(6, std::atoi(font.c_str() + at + 7) * 2 / 3);
      const size_t end = font.find(',', at);
      font = font.substr(0, at) + "points=" + std::to_string(points) + (end == std::string::npos ? "" : font.substr(end));
    }
    const Look l{value(1), value(2), value(3), value(4), font.c_str(), value(17), value(19), std::min(value(5), 2), value(6),
                 value(10) / 2, value(11) / 2, value(12) > 260 ? value(12) : 0x202020};
    kvImage image(kPreviewWidth, kPreviewHeight);
    DrawPreview(image, l, "Vabrel news +++ Headlines");
    ok = Save(image, folder, (name.substr(0, 11) + ".pcx").c_str()) && ok;
  }
  return ok;
}

// A word on white, with one effect.
bool Effect(const std::string& folder, const char* name, const Look& l) {
  kvImage image(200, 40);
  image.clear(0xFFFFFF);
  const int font = kvfont_loadsystem("Arial,points=20,bold");
  EffectText(image, font, 12, 6, "Vabrel", l);
  return Save(image, folder, name);
}

// A screen with two lines, each with its own colours, and a window between.
bool TwoLines(const std::string& folder) {
  kvImage image(320, 150);
  Gradient(image, 0, 0, 320, 150, 0x3A6EA5, 0x1E3C64);
  kvdraw_rect(&image, 0, 0, 320, 150, 0x000000);
  const int font = kvfont_loadsystem("Arial,points=11,bold");
  kvpxmap_fillrect(&image, 1, 1, 318, 22, 0x004080);
  kvfont_drawtext(&image, font, 8, 4, 0xC0C0C0, false, false, -1, 0, -1, "1st line: news +++ weather +++");
  kvpxmap_fillrect(&image, 1, 127, 318, 22, 0x00A040);
  kvfont_drawtext(&image, font, 8, 130, 0xFFFF00, false, false, -1, 0, -1, "2nd line: messages +++ stock");
  kvdraw_box3d(&image, 70, 40, 180, 70, 0xD4D0C8, 0xFFFFFF, 0x404040);
  kvpxmap_fillrect(&image, 72, 42, 176, 14, 0x0A246A);
  return Save(image, folder, "orv_2ndlines.bmp");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: settingspictures DATA_FOLDER\n");
    return 2;
  }
  static char empty[] = "";
  static char* args[] = {empty, nullptr};
  kvinit(1, args);
  const std::string folder = argv[1];
  const Look examples[6] = {
      {0xC0C0C0, 0xC0C0C0, 0x004080, 0x004080, "Arial,points=16,bold", 0, 0, 0, 0, 0, 0, 0},
      {0x0060A0, 0x000001, 0x004080, 0x0080C0, "Arial,points=16,bold", 2, 0xFF8000, 1, 0xFFFF00, 0, 0, 0},
      {0xC00000, 0x000000, 0x000020, 0x000080, "Courier New,points=18,bold", 2, 0x00FF00, 1, 0xFFFF00, 0, 0, 0},
      {0xFFFF00, 0xFF8000, 0x00A040, 0x008020, "Arial,points=9", 0, 0, 0, 0, 0, 0, 0},
      {0x9493C1, 0x595798, 0x595798, 0x9493C1, "Arial,points=22,bold", 0, 0, 1, 0x36355B, 3, -3, 0x44436A},
      {0xFF0000, 0xFFFFFF, 0x595798, 0x595798, "Arial,points=22,bold", 0, 0, 1, 0x36355B, 3, -3, 0x44436A},
  };
  bool ok = true;
  for (int i = 0; i < 6; ++i) ok = Preview(folder, i + 1, examples[i]) && ok;
  ok = Effect(folder, "shadow.bmp", {0x2040C0, 0x2040C0, 0, 0, "", 0, 0, 0, 0, 3, -3, 0xA0A0A0}) && ok;
  ok = Effect(folder, "rand.bmp", {0xFFFFFF, 0xFFFFFF, 0, 0, "", 0, 0, 2, 0xC00000, 0, 0, 0}) && ok;
  ok = TwoLines(folder) && ok;
  ok = StylePreviews(folder) && ok;
  return ok ? 0 : 1;
}
