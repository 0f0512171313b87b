// Showing a surface in a window: straight from the shared-memory segment
// when the surface has one, otherwise through the connection; or, timed to
// the vertical blank, through a pixmap of the window and the Present
// extension.
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xpresent.h>

#include <algorithm>
#include <cstdlib>

#include "toolkit/port/x11/pixels.h"
#include "toolkit/port/x11/surfaces.h"
#include "toolkit/port/x11/windows.h"

namespace kivo::port::x11 {
namespace {

// Clips a rectangle of the surface to the surface and to the target's
// top-left corner; false when nothing is left.
bool ClipToSurface(const Surface& surface, int& src_x, int& src_y, int& width, int& height, int& dst_x,
                   int& dst_y) {
  if (!surface.pixels || surface.width <= 0 || surface.height <= 0 || surface.stride < surface.width) return false;
  if (src_x < 0) dst_x -= src_x, width += src_x, src_x = 0;
  if (src_y < 0) dst_y -= src_y, height += src_y, src_y = 0;
  if (dst_x < 0) src_x -= dst_x, width += dst_x, dst_x = 0;
  if (dst_y < 0) src_y -= dst_y, height += dst_y, dst_y = 0;
  width = std::min(width, surface.width - src_x);
  height = std::min(height, surface.height - src_y);
  return width > 0 && height > 0;
}

}  // namespace

bool X11Windows::put_surface(Drawable target, const Surface& surface, int src_x, int src_y, int width, int height,
                             int dst_x, int dst_y, bool convert) {
  const int screen = display_.screen();
  Visual* visual = DefaultVisual(dpy_, screen);
  const int depth = DefaultDepth(dpy_, screen);
  if (XImage* shm = X11Surfaces::shm_image(surface)) {
    XShmPutImage(dpy_, target, gc_, shm, src_x, src_y, dst_x, dst_y, unsigned(width), unsigned(height), False);
    return true;
  }
  if (is_native_visual(dpy_, visual, depth)) {
    // The surface's memory as an image; Xlib sends the rectangle from it.
    XImage* image = XCreateImage(dpy_, visual, unsigned(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(surface.pixels), unsigned(surface.width),
                                 unsigned(surface.height), 32, surface.stride * 4);
    if (!image) return false;
    XPutImage(dpy_, target, gc_, image, src_x, src_y, dst_x, dst_y, unsigned(width), unsigned(height));
    image->data = nullptr;
    XDestroyImage(image);
    return true;
  }
  if (!convert) return false;
  // Another pixel layout (16-bit screens and the like): convert first.
  XImage* image =
      XCreateImage(dpy_, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(width), unsigned(height), 32, 0);
  if (!image) return false;
  image->data = static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * size_t(height)));
  if (!image->data) {
    XDestroyImage(image);
    return false;
  }
  pixels_to_image(surface.pixels + size_t(src_y) * size_t(surface.stride) + size_t(src_x), surface.stride, width,
                  height, image);
  XPutImage(dpy_, target, gc_, image, 0, 0, dst_x, dst_y, unsigned(width), unsigned(height));
  XDestroyImage(image);
  return true;
}

void X11Windows::present(WindowId window, const Surface& surface, int src_x, int src_y, int width, int height,
                         int dst_x, int dst_y, bool wait) {
  if (!ClipToSurface(surface, src_x, src_y, width, height, dst_x, dst_y)) return;
  // Held while the window is drawn to, so that destroy() cannot remove it
  // in between (this may run on the frame clock's thread).
  std::lock_guard lock(mutex_);
  if (windows_.find(::Window(window)) == windows_.end()) return;
  if (!put_surface(::Window(window), surface, src_x, src_y, width, height, dst_x, dst_y, true)) return;
  // A round trip: when it returns the server has read every pixel.
  if (wait) XSync(dpy_, False);
  // Xlib reads what the server sent while it waits for a reply (and when its
  // output buffer is full): input for the entry thread may now be queued.
  display_.wake_if_events_queued();
}

void X11Windows::free_vblank_pixmaps(Win& w) {
  for (Pixmap& p : w.vblank_pixmaps) {
    if (p != None) XFreePixmap(dpy_, p);
    p = None;
  }
  w.vblank_width = w.vblank_height = 0;
}

bool X11Windows::present_on_vblank(WindowId window, const Surface& surface, int src_x, int src_y, int width,
                                   int height, int dst_x, int dst_y) {
  std::lock_guard lock(mutex_);
  if (present_state_ == 0) {
    int opcode = 0, event = 0, error = 0, major = 0, minor = 0;
    int fixes_event = 0, fixes_error = 0;
    present_state_ = XPresentQueryExtension(dpy_, &opcode, &event, &error) &&
                             XPresentQueryVersion(dpy_, &major, &minor) &&
                             XFixesQueryExtension(dpy_, &fixes_event, &fixes_error)
                         ? 1
                         : -1;
  }
  if (present_state_ < 0) return false;
  auto it = windows_.find(::Window(window));
  if (it == windows_.end()) return false;
  Win& w = *it->second;
  if (!ClipToSurface(surface, src_x, src_y, width, height, dst_x, dst_y)) return true;

  // The pixmaps cover the rectangle from the window's corner.
  const int need_w = dst_x + width, need_h = dst_y + height;
  if (need_w > w.vblank_width || need_h > w.vblank_height) {
    free_vblank_pixmaps(w);
    w.vblank_width = std::max(need_w, w.client.width);
    w.vblank_height = std::max(need_h, w.client.height);
    for (Pixmap& p : w.vblank_pixmaps)
      p = XCreatePixmap(dpy_, w.id, unsigned(w.vblank_width), unsigned(w.vblank_height),
                        unsigned(DefaultDepth(dpy_, display_.screen())));
  }
  const Pixmap target = w.vblank_pixmaps[w.vblank_next];
  w.vblank_next ^= 1;
  // Other pixel layouts take the plain path.
  if (!put_surface(target, surface, src_x, src_y, width, height, dst_x, dst_y, false)) return false;
  // Only the rectangle is updated: the pixmap is presented through a region.
  XRectangle rect{short(dst_x), short(dst_y), (unsigned short)width, (unsigned short)height};
  XserverRegion update = XFixesCreateRegion(dpy_, &rect, 1);
  XPresentPixmap(dpy_, w.id, target, ++present_serial_, None, update, 0, 0, None, None, None, PresentOptionNone, 0, 0,
                 0, nullptr, 0);
  XFixesDestroyRegion(dpy_, update);
  // A round trip: the server has read the surface when it returns.
  XSync(dpy_, False);
  display_.wake_if_events_queued();
  return true;
}

// ---- Server images ------------------------------------------------------------

uintptr_t X11Windows::create_server_image(WindowId window, int width, int height) {
  if (!Surfaces::size_allowed(width, height)) return 0;
  std::lock_guard lock(mutex_);
  if (windows_.find(::Window(window)) == windows_.end()) return 0;
  const Pixmap pixmap = XCreatePixmap(dpy_, ::Window(window), unsigned(width), unsigned(height),
                                      unsigned(DefaultDepth(dpy_, display_.screen())));
  XFlush(dpy_);
  return uintptr_t(pixmap);
}

void X11Windows::destroy_server_image(uintptr_t image) {
  if (!image) return;
  std::lock_guard lock(mutex_);
  XFreePixmap(dpy_, Pixmap(image));
  XFlush(dpy_);
}

void X11Windows::put_server_image(uintptr_t image, const Surface& surface, int src_x, int src_y, int width,
                                  int height, int dst_x, int dst_y) {
  if (!image || !ClipToSurface(surface, src_x, src_y, width, height, dst_x, dst_y)) return;
  std::lock_guard lock(mutex_);
  put_surface(Pixmap(image), surface, src_x, src_y, width, height, dst_x, dst_y, true);
}

void X11Windows::copy_server_image(WindowId window, uintptr_t image, int src_x, int src_y, int width, int height,
                                   int dst_x, int dst_y) {
  if (!image || width <= 0 || height <= 0) return;
  std::lock_guard lock(mutex_);
  if (windows_.find(::Window(window)) == windows_.end()) return;
  XCopyArea(dpy_, Pixmap(image), ::Window(window), gc_, src_x, src_y, unsigned(width), unsigned(height), dst_x, dst_y);
  display_.wake_if_events_queued();
}

}  // namespace kivo::port::x11
