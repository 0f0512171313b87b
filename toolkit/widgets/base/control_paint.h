// Drawing pieces the controls share: the raised and sunken frames of
// buttons and fields, the dotted focus rectangle, and labels that are cut
// with "..." and embossed while the control is grey. Main thread only.
#pragma once

#include <string>

struct kvpxmap;
class kvControl;

// The 3D frame of a released button: outer line very light at top and left
// and black at right and bottom, inner line dark at right and bottom.
void kvpaint_raised(kvpxmap* p, const kvControl& c, int x, int y, int w, int h);
// The frame of a pressed button or a field: outer line dark at top and left
// and white at right and bottom, inner line black at top and left.
void kvpaint_sunken(kvpxmap* p, const kvControl& c, int x, int y, int w, int h);
// A one-pixel frame: white top-left and black bottom-right (swapped when
// pressed).
void kvpaint_thin(kvpxmap* p, const kvControl& c, int x, int y, int w, int h, bool pressed);
// The 9 x 9 check mark of check boxes with its top-left corner at (x, y).
void kvpaint_checkmark(kvpxmap* p, int x, int y, int colour);
// Every second pixel of the rectangle's edge.
void kvpaint_focus(kvpxmap* p, int x, int y, int w, int h, int colour);

// Draws text at (x, y) in the font, cut with "..." when wider than
// max_width (0: never cut); grey draws it embossed in the control's light
// and dark scheme colours instead of the colour.
void kvpaint_label(kvpxmap* p, const kvControl& c, int font, int x, int y, int colour, bool grey, int max_width,
                   const std::string& text, bool underline = false);
