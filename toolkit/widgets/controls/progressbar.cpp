#include "toolkit/widgets/controls/progressbar.h"

#include <algorithm>

#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/widgets/base/base.h"

kvProgressBar::kvProgressBar() { self = &kvProgressBar::message; }

kvProgressBar::~kvProgressBar() { destroy(); }

bool kvProgressBar::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvProgressBar::vcreate(const char* format, va_list args) {
  if (created) detach();
  attach();
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);
  kvgeometry g = kvcontrol_geometry(*this, t, 0);
  kvcontrol_attributes(*this, t, 0);
  kvcontrol_resolve(*this, g, 100, kvcontrol_lineheight(*this) + 8);
  // No pointer events and no focus; the region still brings the host's
  // messages (destroy, show, hide, redraw).
  nofocus = true;
  registerRegion(0);
  created = true;
  draw();
  return true;
}

void kvProgressBar::destroy() {
  detach();
  created = false;
}

void kvProgressBar::setValue(int v) {
  v = std::clamp(v, 0, 100);
  if (v == value_) return;
  value_ = v;
  draw();
}

intptr_t kvProgressBar::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t, intptr_t,
                          intptr_t, intptr_t, intptr_t) {
  // No pointer events and no focus: only the host's own messages.
  auto* b = reinterpret_cast<kvProgressBar*>(object);
  return b ? kvcontrol_answer_host(*b, code, a1, a2) : 0;
}

void kvProgressBar::draw() {
  if (!created || !visible || !hostsurface) return;
  kvpxmap* p = hostsurface;
  kvdraw_fillrect(p, x, y, width, height, scheme[KV_COLOR_GREY]);
  kvpaint_sunken(p, *this, x - 2, y - 2, width + 4, height + 4);
  const double step = (width - 2) * 0.05;
  const int block_w = std::max(1, int(step) - 2);
  for (int k = 0; k < blocks(); ++k)
    kvdraw_fillrect(p, x + 1 + int(k * step), y + 1, block_w, height - 2, grey ? scheme[KV_COLOR_TEXTGREY] : 0x000080);
  if (!host(KV_HOST_HIDDEN)) update();
}
