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

#include <algorithm>
#include <cstdint>

#include "toolkit/core/config/config.h"
#include "toolkit/widgets/base/protocol.h"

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

// How a control answers its host's own messages: take the focus (unless
// nofocus, grey or hidden; the host then shows the region), lose it, take
// a new size, show, hide, redraw, and forget a host that goes away. Kind is
// the control's class, drawn with its draw(); a kind handles what it adds
// to these messages first. Other codes give 0.
template <class Kind>
intptr_t kvcontrol_answer_host(Kind& c, int code, intptr_t a1, intptr_t a2) {
  switch (code) {
    case KV_CHILD_TAKEFOCUS:
      if (c.nofocus || c.grey || !c.visible) return 0;
      c.focused = true;
      c.host(KV_HOST_SHOWREGION, c.region);
      c.draw();
      return 1;
    case KV_CHILD_LOSEFOCUS:
      c.focused = false;
      c.draw();
      return 1;
    case KV_CHILD_RESIZED:
      c.width = std::max(1, int(a1));
      c.height = std::max(1, int(a2));
      c.host(KV_HOST_MOVEREGION, c.region, c.x, c.y, c.width, c.height);
      c.draw();
      return 1;
    case KV_CHILD_SHOW:
      c.visible = true;
      c.draw();
      return 1;
    case KV_CHILD_HIDE:
      c.focused = false;
      c.visible = false;
      return 1;
    case KV_CHILD_REDRAW:
    case KV_CHILD_RECREATE:
      c.draw();
      return 1;
    case KV_CHILD_DESTROY:
      c.forget_host();
      return 1;
    default: return 0;
  }
}
