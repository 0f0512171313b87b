// Drawing pieces that several controls share: the sunken field frame of
// text and list controls, and the check mark of check boxes and choose
// boxes. Entry thread only, like every control.
#pragma once

struct kvpxmap;

// A sunken two-line 3D frame whose outer line is the rectangle (x, y, w, h):
// outer line dark at top and left, white at right and bottom; inner line
// black at top and left, the face colour at right and bottom. The colours
// come from the scheme the control copied (kvControl::scheme).
void kvdraw_sunkenframe(kvpxmap* p, int x, int y, int w, int h, const int* scheme);

// The 9 x 9 check mark with its top-left corner at (x, y).
void kvdraw_checkmark(kvpxmap* p, int x, int y, int colour);
constexpr int kvcheckmark_size = 9;

// The 13 x 13 sunken box of a check box at (x, y): filled with `fill`, a
// sunken frame, and the check mark inside when checked.
void kvdraw_checkbox(kvpxmap* p, int x, int y, int fill, bool checked, int mark_colour, const int* scheme);
constexpr int kvcheckbox_size = 13;
