// chooseColour and the toolkit's own colour dialog.
#include "toolkit/widgets/dialogs/colourchooser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/window/window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/dialogs.h"
#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/views/views.h"

namespace {

constexpr int kWidth = 440, kHeight = 330;
constexpr int kSwatchW = 22, kSwatchH = 18, kStepX = 27, kStepY = 22;
constexpr int kBasicX = 10, kBasicY = 26, kCustomY = kBasicY + 6 * kStepY + 26;
constexpr int kPreviewX = 240, kPreviewY = 26, kPreviewW = 190, kPreviewH = 100;

struct Kept {
  std::array<int, kvcolour_custom_count> colours;
  int next = 0;
  Kept() { colours.fill(0xFFFFFF); }
};

Kept& kept() {
  static Kept k;
  return k;
}

int rgb_of(double r, double g, double b) {
  auto c = [](double v) { return std::clamp(int(std::lround(v * 255)), 0, 255); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// Eight hues in five shades from light to dark, and a row of greys.
const std::array<int, kvcolour_basic_count>& basic() {
  static const std::array<int, kvcolour_basic_count> palette = [] {
    std::array<int, kvcolour_basic_count> p{};
    const double hues[8] = {0, 30, 60, 120, 180, 220, 270, 310};
    const double shades[5][2] = {{0.35, 1.0}, {0.7, 1.0}, {1.0, 1.0}, {1.0, 0.7}, {1.0, 0.45}};  // saturation, value
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 8; ++col) {
        const double h = hues[col] / 60, s = shades[row][0], v = shades[row][1];
        const int sector = int(h) % 6;
        const double f = h - std::floor(h), lo = v * (1 - s), down = v * (1 - s * f), up = v * (1 - s * (1 - f));
        double r = v, g = up, b = lo;
        switch (sector) {
          case 1: r = down, g = v, b = lo; break;
          case 2: r = lo, g = v, b = up; break;
          case 3: r = lo, g = down, b = v; break;
          case 4: r = up, g = lo, b = v; break;
          case 5: r = v, g = lo, b = down; break;
          default: break;
        }
        p[size_t(row * 8 + col)] = rgb_of(r, g, b);
      }
    for (int col = 0; col < 8; ++col) p[size_t(40 + col)] = rgb_of(col / 7.0, col / 7.0, col / 7.0);
    return p;
  }();
  return palette;
}

std::string hex(int colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFF);
  return text;
}

// "RRGGBB" or "#RRGGBB"; -1 for anything else.
int parse_hex(std::string text) {
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  if (text.size() != 6) return -1;
  int v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

class ColourDialog {
 public:
  explicit ColourDialog(int start) : colour_(start & 0xFFFFFF) {}

  int run(const char* title, int start) {
    kvHostKeeper keep;
    if (!box_.create("%s,x=50%,y=50%,xs=%d,ys=%d,noquit,modal,noresize", title && *title ? title : "Colour",
                     kWidth, kHeight))
      return start;
    field_.create("x=%d,y=%d,xs=%d,maxlen=7,keepfocus", kPreviewX + 50, kPreviewY + kPreviewH + 14, kPreviewW - 50);
    add_.create("%s", "Add to custom colours,x=240,y=176,xs=190");
    ok_.create("%s", "OK,x=240,y=294,xs=90,default");
    cancel_.create("%s", "Cancel,x=340,y=294,xs=90");
    kvpxmap* page = page_();
    const int ink = kvcolor(KV_COLOR_TEXT);
    kvfont_drawtext(page, -1, kBasicX, 8, ink, false, false, -1, 0, -1, "Basic colours:");
    kvfont_drawtext(page, -1, kBasicX, kCustomY - 18, ink, false, false, -1, 0, -1, "Custom colours:");
    kvfont_drawtext(page, -1, kPreviewX, kPreviewY + kPreviewH + 18, ink, false, false, -1, 0, -1, "Hex:");
    field_.setText(hex(colour_).c_str());
    draw_swatches();
    draw_preview();
    box_.update();
    field_.focus();

    const int codes[] = {box_.codes[1], box_.codes[7], field_.codes[14], field_.codes[0], add_.codes[0],
                         ok_.codes[0],  cancel_.codes[0], box_.codes[0], int(KV_KEY_ESCAPE)};
    for (;;) {
      const int code = kvwaitfor_list(int(std::size(codes)), codes);
      if (code == 0 || code == cancel_.codes[0] || code == box_.codes[0] || code == KV_KEY_ESCAPE) return start;
      if (code == ok_.codes[0] || code == field_.codes[0]) return colour_;
      if (code == field_.codes[14]) {
        const int typed = parse_hex(field_.getText());
        if (typed >= 0) {
          colour_ = typed;
          draw_preview();
        }
      } else if (code == add_.codes[0]) {
        Kept& k = kept();
        const int slot = picked_custom_ >= 0 ? picked_custom_ : k.next;
        k.colours[size_t(slot)] = colour_;
        if (picked_custom_ < 0) k.next = (k.next + 1) % kvcolour_custom_count;
        draw_swatches();
      } else {  // a click on the page
        const kvView& v = box_.standardView();
        if (pick(int(v.lastevent[0]), int(v.lastevent[1])) && code == box_.codes[7]) return colour_;
      }
    }
  }

 private:
  kvpxmap* page_() { return box_.standardView().page(); }

  static int swatch_x(int i) { return kBasicX + (i % 8) * kStepX; }
  static int basic_y(int i) { return kBasicY + (i / 8) * kStepY; }
  static int custom_y(int i) { return kCustomY + (i / 8) * kStepY; }

  void draw_swatch(int x, int y, int colour, bool picked) {
    kvpxmap* p = page_();
    const int bg = kvcolor(KV_COLOR_GREY);
    kvdraw_rect(p, x - 2, y - 2, kSwatchW + 4, kSwatchH + 4, picked ? kvcolor(KV_COLOR_BLACK) : bg);
    kvdraw_frame3d(p, x - 1, y - 1, kSwatchW + 2, kSwatchH + 2, kvcolor(KV_COLOR_DARK), kvcolor(KV_COLOR_WHITE));
    kvdraw_fillrect(p, x, y, kSwatchW, kSwatchH, colour);
  }

  void draw_swatches() {
    for (int i = 0; i < kvcolour_basic_count; ++i) draw_swatch(swatch_x(i), basic_y(i), basic()[size_t(i)], i == picked_basic_);
    for (int i = 0; i < kvcolour_custom_count; ++i)
      draw_swatch(swatch_x(i), custom_y(i), kept().colours[size_t(i)], i == picked_custom_);
    box_.updateArea(0, 0, kPreviewX - 2, kHeight);
  }

  void draw_preview() {
    kvpxmap* p = page_();
    kvdraw_frame3d(p, kPreviewX - 1, kPreviewY - 1, kPreviewW + 2, kPreviewH + 2, kvcolor(KV_COLOR_DARK),
                   kvcolor(KV_COLOR_WHITE));
    kvdraw_fillrect(p, kPreviewX, kPreviewY, kPreviewW, kPreviewH, colour_);
    box_.updateArea(kPreviewX - 1, kPreviewY - 1, kPreviewW + 2, kPreviewH + 2);
  }

  // The swatch under a page point becomes the colour; false for none.
  bool pick(int px, int py) {
    auto inside = [&](int x, int y) { return px >= x && px < x + kSwatchW && py >= y && py < y + kSwatchH; };
    for (int i = 0; i < kvcolour_basic_count; ++i)
      if (inside(swatch_x(i), basic_y(i))) return take(basic()[size_t(i)], i, -1);
    for (int i = 0; i < kvcolour_custom_count; ++i)
      if (inside(swatch_x(i), custom_y(i))) return take(kept().colours[size_t(i)], -1, i);
    return false;
  }

  bool take(int colour, int basic_index, int custom_index) {
    colour_ = colour;
    picked_basic_ = basic_index;
    picked_custom_ = custom_index;
    field_.setText(hex(colour_).c_str());
    draw_swatches();
    draw_preview();
    return true;
  }

  int colour_;
  int picked_basic_ = -1, picked_custom_ = -1;
  kvWindow box_;
  kvLineInput field_;
  kvButton add_, ok_, cancel_;
};

}  // namespace

int kvcolour_basic(int index) {
  return index >= 0 && index < kvcolour_basic_count ? basic()[size_t(index)] : -1;
}

int kvcolour_custom(int index) {
  return index >= 0 && index < kvcolour_custom_count ? kept().colours[size_t(index)] : -1;
}

int chooseColour(int start, const char* title) {
  auto& dialogs = kivo::port::backend().dialogs();
  int chosen = start;
  const bool outer = kvmodal_wait_mark(true);
  const kivo::port::DialogResult r = dialogs.colour(start, chosen);
  kvmodal_wait_mark(outer);
  if (r == kivo::port::DialogResult::Chosen) return chosen & 0xFFFFFF;
  if (r == kivo::port::DialogResult::Cancelled) return start;
  ColourDialog dialog(start);
  return dialog.run(title, start);
}
