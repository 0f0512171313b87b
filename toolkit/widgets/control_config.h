// The part of creating a control that every kind shares: processing the
// configuration string, the position against the host's surface with the
// kind's natural size, and the common attributes (border, font, focus,
// grey, colours). Main thread only.
//
//   kvcfgstr_tokens t = kvcfgstr_vprocess(format, args);
//   kvgeometry g = kvcontrol_geometry(*this, t, 1);      // after attach()
//   kvcontrol_common common = kvcontrol_attributes(*this, t, 1);
//   ... kind groups ..., natural size from the font ...
//   kvcontrol_resolve(*this, g, natural_width, natural_height);
#pragma once

#include "toolkit/core/config/config.h"

class kvControl;

// Parses the position keywords against the host surface's size (the
// screen's without a host). The kind's natural size is applied later.
kvgeometry kvcontrol_geometry(const kvControl& c, kvcfgstr_tokens& t, int start);

struct kvcontrol_common {
  bool textcolour_given = false;
  bool bgcolour_given = false;
};
// Resets and reads border, font, nofocus, grey, background, text and
// transparent colour (the transparent colour keeps the host's background
// that attach() took unless the configuration names one). Fields framed
// unless "noborder" pass their border width as the default.
kvcontrol_common kvcontrol_attributes(kvControl& c, kvcfgstr_tokens& t, int start, int default_border = 0);

// Gives the geometry the natural size where the configuration named none,
// resolves it and stores the rectangle in the control (at least 1 x 1).
void kvcontrol_resolve(kvControl& c, kvgeometry& g, int natural_width, int natural_height);

// The control's line height in its font.
int kvcontrol_lineheight(const kvControl& c);
