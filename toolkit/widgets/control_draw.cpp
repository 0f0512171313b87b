#include "toolkit/widgets/control_draw.h"

#include "toolkit/core/draw.h"
#include "toolkit/core/environment.h"
#include "toolkit/core/pxmap.h"

namespace {

// Rows top to bottom; "*" is ink.
constexpr char kCheckMark[] =
    "........."
    ".......*."
    "......**."
    ".*...***."
    ".**.***.."
    ".*****..."
    "..***...."
    "...*....."
    ".........";

}  // namespace

void kvdraw_sunkenframe(kvpxmap* p, int x, int y, int w, int h, const int* scheme) {
  if (!p || w <= 0 || h <= 0) return;
  kvdraw_frame3d(p, x, y, w, h, scheme[KV_COLOR_DARK], scheme[KV_COLOR_WHITE]);
  if (w > 2 && h > 2) kvdraw_frame3d(p, x + 1, y + 1, w - 2, h - 2, scheme[KV_COLOR_BLACK], scheme[KV_COLOR_GREY]);
}

void kvdraw_checkmark(kvpxmap* p, int x, int y, int colour) {
  kvdraw_pattern(p, x, y, kCheckMark, kvcheckmark_size, kvcheckmark_size, colour);
}

void kvdraw_checkbox(kvpxmap* p, int x, int y, int fill, bool checked, int mark_colour, const int* scheme) {
  if (!p) return;
  kvdraw_fillrect(p, x + 2, y + 2, kvcheckbox_size - 4, kvcheckbox_size - 4, fill);
  kvdraw_sunkenframe(p, x, y, kvcheckbox_size, kvcheckbox_size, scheme);
  if (checked) kvdraw_checkmark(p, x + 2, y + 2, mark_colour);
}
