#include "ticker/core/work_area.h"

#include <algorithm>

#include "ticker/core/log.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/display.h"
#include "toolkit/port/monitors.h"

WorkAreaAtStartRecord WorkAreaAtStart;

namespace {

using kivo::port::Rect;

kivo::port::Desktop& Desktop() { return kivo::port::backend().desktop(); }

Rect PrimaryBounds() {
  const auto monitors = kivo::port::backend().monitors().list();
  auto& display = kivo::port::backend().display();
  if (monitors.empty() || monitors.front().bounds.width <= 0) return {0, 0, display.screen_width(), display.screen_height()};
  return monitors.front().bounds;
}

}  // namespace

void ReadInitialWorkArea() {
  WorkAreaAtStartRecord& d = WorkAreaAtStart;
  d.area = Desktop().work_area();
  d.bounds = PrimaryBounds();
  d.known = true;
  const Rect& a = d.area;
  LogLine("work area: t=%d b=%d l=%d r=%d", a.y, a.y + a.height, a.x, a.x + a.width);
}

Rect InitialWorkArea() {
  WorkAreaAtStartRecord& d = WorkAreaAtStart;
  if (!d.known) {
    d.area = Desktop().work_area();
    d.bounds = PrimaryBounds();
    d.known = true;
  }
  const Rect bounds = PrimaryBounds();
  if (bounds != d.bounds) {
    // Same distances from the monitor's edges as before.
    Rect& a = d.area;
    const Rect& old = d.bounds;
    const int left = a.x - old.x, top = a.y - old.y;
    const int right = old.x + old.width - (a.x + a.width);
    const int bottom = old.y + old.height - (a.y + a.height);
    a = {bounds.x + left, bounds.y + top, std::max(1, bounds.width - left - right),
         std::max(1, bounds.height - top - bottom)};
    d.bounds = bounds;
  }
  return d.area;
}
