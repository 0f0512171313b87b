// Top-level windows of the x11 backend: creation with the EWMH/ICCCM hints
// each WindowSpec flag stands for, geometry, stacking, presenting surfaces,
// and the translation of X events into WindowEvents.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "toolkit/port/windows.h"
#include "toolkit/port/x11/display.h"
#include "toolkit/port/x11/keys.h"
#include "toolkit/port/x11/xdnd.h"

namespace kivo::port::x11 {

class X11Windows : public Windows {
 public:
  explicit X11Windows(X11Display& display);
  ~X11Windows() override;

  WindowId create(const WindowSpec& spec) override;
  void destroy(WindowId window) override;
  void set_title(WindowId window, const std::string& utf8_title) override;
  void move(WindowId window, int x, int y) override;
  void resize(WindowId window, int width, int height) override;
  void show(WindowId window) override;
  void hide(WindowId window) override;
  void minimise(WindowId window) override;
  void restore(WindowId window) override;
  void raise(WindowId window) override;
  void activate(WindowId window) override;
  void set_layer(WindowId window, WindowLayer layer) override;
  Rect outer_rect(WindowId window) override;
  Rect client_rect(WindowId window) override;
  void capture_pointer(WindowId window) override;
  void release_pointer() override;
  // May be called from another thread (the frame clock draws the line).
  void present(WindowId window, const Surface& surface, int src_x, int src_y, int width, int height, int dst_x,
               int dst_y, bool wait) override;
  // The Present extension: the pixels go into a server pixmap of the window
  // and are presented at the next vertical blank. May run on another thread.
  bool present_on_vblank(WindowId window, const Surface& surface, int src_x, int src_y, int width, int height,
                         int dst_x, int dst_y) override;
  // Server images are pixmaps of the window's depth. May run on another thread.
  uintptr_t create_server_image(WindowId window, int width, int height) override;
  void destroy_server_image(uintptr_t image) override;
  void put_server_image(uintptr_t image, const Surface& surface, int src_x, int src_y, int width, int height,
                        int dst_x, int dst_y) override;
  void copy_server_image(WindowId window, uintptr_t image, int src_x, int src_y, int width, int height, int dst_x,
                         int dst_y) override;
  void set_icon(WindowId window, const uint32_t* pixels, int width, int height) override;

  // ---- For the backend's other services (main thread) ----------------------
  bool is_ours(WindowId window);
  // Calls the window's handler with an event (the tray's clicks).
  void deliver(WindowId window, const WindowEvent& event);
  std::vector<WindowId> our_windows();
  // The pointer shape for all our windows, now and later.
  void set_cursor(Cursor cursor);
  // Server time of the latest user input, for requests that need one.
  Time last_input_time() const { return last_time_; }
  // Whether the pointer is inside one of our windows, as the server's enter
  // and leave events tell; nothing while a pointer grab keeps them from us.
  std::optional<bool> pointer_inside(WindowId window);
  // A look at the pointer found it outside the window: crossing events tell
  // of every later change.
  void note_pointer_outside(WindowId window);
  // The active window as the latest _NET_ACTIVE_WINDOW change told it;
  // nothing when not known (no change seen since it was last forgotten).
  std::optional<::Window> active_window() const { return active_window_; }
  void note_active_window(::Window window) { active_window_ = window; }
  void forget_active_window() { active_window_.reset(); }

 private:
  struct Win {
    ::Window id = None;
    WindowSpec spec;
    bool managed = true;   // false for override-redirect popups
    bool mapped = false;
    bool hidden = false;   // withdrawn by hide()
    bool minimised = false;
    bool maximised = false;
    bool focused = false;
    bool active = false;
    // Where the pointer is, from the crossing events.
    enum class Pointer { Outside, Inside, Unknown } pointer = Pointer::Outside;
    Rect client;           // last known client rectangle (screen)
    int extents[4] = {0, 0, 0, 0};  // frame left, right, top, bottom
    int saved_x = 0, saved_y = 0;   // outer position when hidden
    WindowLayer layer = WindowLayer::Normal;
    XIC ic = nullptr;
    Rect expose;           // union of an Expose series
    // Two server pixmaps of the client size, used in turn for presentations
    // timed to the vertical blank (one may still wait for its blank).
    Pixmap vblank_pixmaps[2] = {None, None};
    int vblank_width = 0, vblank_height = 0;
    int vblank_next = 0;
    // Double clicks: the first press of a possible pair.
    Time press_time = 0;
    int press_button = 0, press_x = 0, press_y = 0;
  };

  Win* find(::Window id);
  bool on_event(XEvent& event);
  void emit(::Window id, WindowEvent event);
  void on_key(Win& w, XKeyEvent& event);
  void on_button(Win& w, XButtonEvent& event);
  void on_configure(Win& w);
  void on_state_change(Win& w);
  void on_active_window_change();
  void on_crossing(Win& w, const XCrossingEvent& event);
  void on_client_message(Win& w, XClientMessageEvent& event);

  void free_vblank_pixmaps(Win& w);
  // Sends a clipped rectangle of a surface to a window or pixmap (shared
  // memory, an image over its memory, or, with convert, converted for
  // another pixel layout); false when it could not. mutex_ held.
  bool put_surface(Drawable target, const Surface& surface, int src_x, int src_y, int width, int height, int dst_x,
                   int dst_y, bool convert);
  void apply_size_hints(Win& w, int width, int height, bool with_position, int x, int y);
  void apply_wm_hints(Win& w);
  void change_state(Win& w, bool add, Atom first, Atom second = None);
  void read_extents(Win& w);
  Rect query_client(::Window id);
  bool wait_withdrawn(::Window id, int timeout_ms);
  bool wait_mapped(::Window id, int timeout_ms);
  void open_input_method();

  X11Display& display_;
  ::Display* dpy_;
  const Atoms& atoms_;
  std::mutex mutex_;  // guards windows_ (present runs on other threads)
  std::map<::Window, std::unique_ptr<Win>> windows_;
  int filter_id_ = 0;
  GC gc_ = nullptr;
  Cursor cursor_ = None;
  ::Window captured_ = None;
  bool keyboard_grabbed_ = false;  // a captured popup holds the keyboard too
  XIM im_ = nullptr;
  ModifierMasks masks_;
  Time last_time_ = CurrentTime;
  std::optional<::Window> active_window_;
  int double_click_ms_ = 500;
  static constexpr int kDoubleClickDistance = 4;
  std::unique_ptr<XdndTarget> dnd_;
  int present_state_ = 0;  // 0 not asked yet, 1 the server has Present, -1 it has not
  uint32_t present_serial_ = 0;
};

}  // namespace kivo::port::x11
