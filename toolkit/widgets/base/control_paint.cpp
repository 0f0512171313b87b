#include "toolkit/widgets/base/control_paint.h"

#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/base/control.h"

namespace {

// Top and left edges of the rectangle (x, y, w, h) in one colour, bottom and
// right edges in another; the corners go to the bottom-right colour.
void edges(kvpxmap* p, int x, int y, int w, int h, int top_left, int bottom_right) {
  if (w <= 0 || h <= 0) return;
  kvdraw_frame3d(p, x, y, w, h, top_left, bottom_right);
}

}  // namespace

void kvpaint_raised(kvpxmap* p, const kvControl& c, int x, int y, int w, int h) {
  edges(p, x, y, w, h, c.scheme[KV_COLOR_VERYLIGHT], c.scheme[KV_COLOR_BLACK]);
  if (w > 2 && h > 2) {
    kvdraw_line(p, x + 1, y + h - 2, x + w - 2, y + h - 2, c.scheme[KV_COLOR_DARK]);
    kvdraw_line(p, x + w - 2, y + 1, x + w - 2, y + h - 2, c.scheme[KV_COLOR_DARK]);
  }
}

void kvpaint_sunken(kvpxmap* p, const kvControl& c, int x, int y, int w, int h) {
  edges(p, x, y, w, h, c.scheme[KV_COLOR_DARK], c.scheme[KV_COLOR_WHITE]);
  if (w > 2 && h > 2) {
    kvdraw_line(p, x + 1, y + 1, x + w - 2, y + 1, c.scheme[KV_COLOR_BLACK]);
    kvdraw_line(p, x + 1, y + 1, x + 1, y + h - 2, c.scheme[KV_COLOR_BLACK]);
  }
}

void kvpaint_thin(kvpxmap* p, const kvControl& c, int x, int y, int w, int h, bool pressed) {
  const int white = c.scheme[KV_COLOR_WHITE], black = c.scheme[KV_COLOR_BLACK];
  edges(p, x, y, w, h, pressed ? black : white, pressed ? white : black);
}

void kvpaint_checkmark(kvpxmap* p, int x, int y, int colour) {
  static const char kMark[] =
      "........."
      ".......*."
      "......**."
      ".*...***."
      ".**.***.."
      ".*****..."
      "..***...."
      "...*....."
      ".........";
  kvdraw_pattern(p, x, y, kMark, 9, 9, colour);
}

void kvpaint_focus(kvpxmap* p, int x, int y, int w, int h, int colour) {
  kvdraw_decoration(p, 3, false, x, y, w, h, colour, -1, -1, -1);
}

void kvpaint_label(kvpxmap* p, const kvControl& c, int font, int x, int y, int colour, bool grey, int max_width,
                   const std::string& text, bool underline) {
  if (grey)
    kvfont_drawtext(p, font, x, y, colour, true, false, -1, max_width, -1, text.c_str(), c.scheme[KV_COLOR_WHITE],
                    c.scheme[KV_COLOR_DARK]);
  else
    kvfont_drawtext(p, font, x, y, colour, false, underline, -1, max_width, -1, text.c_str());
}
