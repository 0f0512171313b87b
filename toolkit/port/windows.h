// Top-level windows of the toolkit and the events they deliver.
//
// The backend translates the window system's messages into WindowEvent
// values in toolkit terms and delivers them, inside Display::dispatch_one(),
// to the handler given at creation. The window layer of the toolkit core
// turns them into its numbered messages and applies its own key rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/port/geometry.h"
#include "toolkit/port/surfaces.h"

namespace kivo::port {

// Keys that arrive as keys rather than as characters.
enum class Key {
  Unknown, Tab, Enter, Escape, Space, Left, Right, Up, Down,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, End, Delete, PageUp, PageDown, Alt, Insert, Ctrl, Shift,
};

struct WindowEvent {
  enum Type {
    CloseRequest,   // the user or the session asks the window to close
    Paint,          // part of the client area needs painting (rect)
    Resized,        // new client size (width, height); also sent, with the
                    // unchanged size, when a window returns from Minimised
    Minimised,      // iconified; no Resized goes with it
    Maximised,
    Moved,
    Activated,
    Deactivated,
    FocusGained,
    FocusLost,
    ButtonDown,     // button at (x, y) in client coordinates
    ButtonUp,
    DoubleClick,    // second press of a double click, instead of ButtonDown
    Wheel,          // wheel_delta > 0: turned away from the user; (x, y) screen coordinates
    PointerMove,
    KeyDown,        // key; repeats arrive as further KeyDown
    KeyUp,
    Character,      // character (Unicode code point) typed, after key translation
    FilesDropped,   // files (at least one)
    TrayClick,      // button released on the window's tray icon
  };
  Type type = Paint;
  int x = 0, y = 0;
  int width = 0, height = 0;   // Resized; Paint rectangle size
  int button = 0;              // 1 left, 2 middle, 3 right
  int wheel_delta = 0;
  Key key = Key::Unknown;
  uint32_t character = 0;
  unsigned modifiers = 0;      // Modifier bits at the time of the event
  std::vector<std::string> files;  // FilesDropped: local paths, in drop order
};

using WindowEventHandler = void (*)(void* user, WindowId window, const WindowEvent& event);

// Stacking layer: normal, above all other windows, on the desktop below them,
// or above full-screen windows and screen savers too (where the window system
// has such a layer; elsewhere the same as OnTop).
enum class WindowLayer { Normal, OnTop, OnDesktop, AboveFullScreen };

// Kept above normal windows (OnTop or AboveFullScreen).
inline bool kept_on_top(WindowLayer layer) { return layer == WindowLayer::OnTop || layer == WindowLayer::AboveFullScreen; }

struct WindowSpec {
  // Outer position of the frame's top-left corner on the screen.
  int x = 0, y = 0;
  // Client-area size; the backend makes the client area exactly this size.
  int width = 1, height = 1;
  std::string title;           // UTF-8
  bool caption = true;         // a title bar
  bool sizing_frame = true;    // the user can resize the window
  bool minimise_box = true;
  bool maximise_box = false;
  bool tool_window = false;    // kept out of taskbars and pagers
  bool popup = false;          // no frame, not managed, owned by `owner`
  bool full_screen = false;
  bool accept_drops = true;
  WindowLayer layer = WindowLayer::Normal;
  WindowId owner = 0;
  WindowEventHandler handler = nullptr;
  void* user = nullptr;
};

class Windows {
 public:
  virtual ~Windows() = default;

  // Creates and shows a window; 0 on failure.
  virtual WindowId create(const WindowSpec& spec) = 0;
  virtual void destroy(WindowId window) = 0;

  virtual void set_title(WindowId window, const std::string& utf8_title) = 0;

  // Moves the frame's top-left corner and shows the window, keeping size and stacking.
  virtual void move(WindowId window, int x, int y) = 0;
  // Sets the client-area size.
  virtual void resize(WindowId window, int width, int height) = 0;
  virtual void show(WindowId window) = 0;
  virtual void hide(WindowId window) = 0;
  virtual void minimise(WindowId window) = 0;
  virtual void restore(WindowId window) = 0;

  // Stacking and focus.
  virtual void raise(WindowId window) = 0;
  virtual void activate(WindowId window) = 0;
  virtual void set_layer(WindowId window, WindowLayer layer) = 0;

  // Geometry as the window system sees it now (screen coordinates).
  virtual Rect outer_rect(WindowId window) = 0;
  virtual Rect client_rect(WindowId window) = 0;

  // Pointer capture: all pointer events go to the window until released. A
  // popup window that captures the pointer gets the keys as well.
  virtual void capture_pointer(WindowId window) = 0;
  virtual void release_pointer() = 0;

  // Copies a rectangle of a surface to the client area at (dst_x, dst_y).
  // With wait the call returns only after the window system has the pixels.
  virtual void present(WindowId window, const Surface& surface, int src_x, int src_y,
                       int width, int height, int dst_x, int dst_y, bool wait) = 0;

  // Like present(), but the window system puts the pixels on the screen at
  // the next vertical blank of the window's monitor, so the picture never
  // tears. Returns once the window system has its own copy of the pixels
  // (the surface may be written again) without waiting for the blank.
  // False when the backend cannot time presentations; the caller then uses
  // present(). May be called from the frame clock's thread.
  virtual bool present_on_vblank(WindowId window, const Surface& surface, int src_x, int src_y, int width,
                                 int height, int dst_x, int dst_y) {
    (void)window, (void)surface, (void)src_x, (void)src_y, (void)width, (void)height, (void)dst_x, (void)dst_y;
    return false;
  }

  // Server images: pixels the window system keeps on its side (an X server
  // pixmap), filled from surfaces and copied into a window without passing
  // through this process again. create_server_image gives 0 when the
  // backend has none (callers then present surfaces); the images belong to
  // the screen of `window`. The calls may run on the frame clock's thread;
  // an image is used by one thread at a time.
  virtual uintptr_t create_server_image(WindowId window, int width, int height) {
    (void)window, (void)width, (void)height;
    return 0;
  }
  virtual void destroy_server_image(uintptr_t image) { (void)image; }
  // Copies a rectangle of a surface into the image at (dst_x, dst_y).
  virtual void put_server_image(uintptr_t image, const Surface& surface, int src_x, int src_y, int width,
                                int height, int dst_x, int dst_y) {
    (void)image, (void)surface, (void)src_x, (void)src_y, (void)width, (void)height, (void)dst_x, (void)dst_y;
  }
  // Copies a rectangle of the image to the client area at (dst_x, dst_y).
  // Requests keep their order: an image may be written again at once.
  virtual void copy_server_image(WindowId window, uintptr_t image, int src_x, int src_y, int width, int height,
                                 int dst_x, int dst_y) {
    (void)window, (void)image, (void)src_x, (void)src_y, (void)width, (void)height, (void)dst_x, (void)dst_y;
  }

  // Sets the program icon (0x00RRGGBB pixels, 0 = transparent) of a window.
  // True while the window system shows nothing of the window and asks for
  // no frames of it (covered by another window, or its output is off):
  // drawing it is wasted until this turns false. Frame thread, like
  // present_on_vblank. Window systems that cannot tell answer false.
  virtual bool obscured(WindowId window) {
    (void)window;
    return false;
  }

  virtual void set_icon(WindowId window, const uint32_t* pixels, int width, int height) = 0;
};

}  // namespace kivo::port
