// What a real X server shows of a window: the client area grabbed from the
// screen and compared with the window's backing pixmap.
#pragma once

#include "toolkit/core/window/window.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/port/geometry.h"

namespace kivo::test {

struct ScreenCount {
  bool grabbed = false;
  int differing = 0;  // screen pixels that differ from the backing pixmap
  int colour = 0;     // screen pixels of the colour asked for
};

inline ScreenCount count_screen(const kvpxmap& backing, const port::Rect& client, int colour) {
  ScreenCount n;
  kvpxmap grab;
  kvpxmap_init(&grab);
  grab.width = backing.width;
  grab.height = backing.height;
  grab.format = KVPX_TRUECOLOR;
  if (kvpxmap_allocate(&grab)) {
    n.grabbed = true;
    kvllgui_grabscreen(&grab, 0, 0, client.x, client.y, grab.width, grab.height);
    for (int y = 0; y < grab.height; ++y)
      for (int x = 0; x < grab.width; ++x) {
        const int shown = kvpxmap_getpixel(&grab, x, y);
        n.differing += shown != kvpxmap_getpixel(&backing, x, y);
        n.colour += shown == colour;
      }
  }
  kvpxmap_free(&grab);
  return n;
}

}  // namespace kivo::test
