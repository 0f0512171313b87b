#include "toolkit/widgets/base/control_config.h"

#include <algorithm>

#include "toolkit/core/config/config.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/widgets/base/control.h"

kvgeometry kvcontrol_geometry(const kvControl& c, kvcfgstr_tokens& t, int start) {
  kvgeometry g;
  kvgeometry_init(&g);
  const int w = c.hostsurface ? c.hostsurface->width : kvsetting("screenxs");
  const int h = c.hostsurface ? c.hostsurface->height : kvsetting("screenys");
  kvgeometry_setparent(&g, w, h);
  kvcfgstr_geometry(t, start, &g);
  return g;
}

kvcontrol_common kvcontrol_attributes(kvControl& c, kvcfgstr_tokens& t, int start, int default_border) {
  kvcontrol_common common;
  c.border = default_border;
  c.grey = false;
  c.nofocus = false;
  c.bgcolor = -1;
  c.textcolor = -1;
  kvcfgstr_border(t, start, c.border);
  kvcfgstr_font(t, start, c.font);
  kvcfgstr_nofocus(t, start, c.nofocus);
  kvcfgstr_grey(t, start, c.grey);
  kvcfgstr_bgcolor(t, start, c.bgcolor);
  common.bgcolour_given = c.bgcolor != -1;
  common.textcolour_given = kvcfgstr_textcolor(t, start, c.textcolor) && c.textcolor != -1;
  kvcfgstr_transcolor(t, start, c.transcolor);
  return common;
}

void kvcontrol_resolve(kvControl& c, kvgeometry& g, int natural_width, int natural_height) {
  kvgeometry_defaultwidth(&g, natural_width);
  kvgeometry_defaultheight(&g, natural_height);
  kvgeometry_resolve(&g);
  c.x = g.x;
  c.y = g.y;
  c.width = std::max(1, int(g.width));
  c.height = std::max(1, int(g.height));
}

int kvcontrol_lineheight(const kvControl& c) { return kvfont_height(c.font); }
