// The seat: pointer and keyboard events of our surfaces as window events.
// The pointer's enter and leave tell which window it is over (the hover
// pause); keys go through xkbcommon for key symbols and typed text.
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <atomic>
#include <cstdint>

#include "toolkit/port/wayland/display.h"
#include "toolkit/port/wayland/windows.h"

struct wl_cursor_theme;

namespace kivo::port::wayland {

class WaylandSeat {
 public:
  WaylandSeat(WaylandDisplay& display, WaylandWindows& windows);
  ~WaylandSeat();

  // The window under the pointer, 0 if none of ours (any thread).
  WindowId pointer_window() const { return pointer_window_.load(); }
  // The named cursor over our windows ("left_ptr", "hand2", ...).
  void set_cursor(const char* name);
  // The serial of the latest input event (the clipboard and popup grabs need one).
  uint32_t last_serial() const { return last_serial_; }
  // The window the user is on: the keyboard's, else the pointer's.
  WindowId active_window() const { return key_window_ ? key_window_ : pointer_window_.load(); }

  void on_capabilities(uint32_t caps);
  void pointer_enter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  void pointer_leave(wl_surface* surface);
  void pointer_motion(uint32_t time, wl_fixed_t x, wl_fixed_t y);
  void pointer_button(uint32_t serial, uint32_t time, uint32_t button, uint32_t state);
  void pointer_axis(uint32_t axis, wl_fixed_t value);
  void pointer_axis_discrete(uint32_t axis, int32_t discrete);
  void pointer_frame();
  void keymap(uint32_t format, int fd, uint32_t size);
  void key_enter(uint32_t serial, wl_surface* surface);
  void key_leave();
  void key(uint32_t serial, uint32_t key, uint32_t state);
  void modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
  // Key repeat: the compositor's rate (keys a second, 0 = none) and delay.
  void repeat_info(int32_t rate, int32_t delay);

 private:
  // The target of a pointer event: the capturing window, else the one under
  // the pointer; x, y in its client coordinates.
  WindowId pointer_target(int& x, int& y);
  unsigned modifier_bits() const;
  // Posts a key press (and its character) of xkb key `code` to `target`.
  void post_key(WindowId target, xkb_keycode_t code, bool down);
  // The held key repeats (timer of the entry thread).
  void repeat(uint64_t times);
  void stop_repeat();
  void apply_cursor();

  WaylandDisplay& display_;
  WaylandWindows& windows_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  std::atomic<WindowId> pointer_window_{0};
  WindowId key_window_ = 0;
  double pointer_x_ = 0, pointer_y_ = 0;  // surface-local logical
  uint32_t enter_serial_ = 0;
  uint32_t last_serial_ = 0;
  // Double clicks.
  int press_button_ = 0;
  uint32_t press_time_ = 0;
  int press_x_ = 0, press_y_ = 0;
  // A held button's grab: sway keeps the coordinates it reports while a
  // button is held relative to where the surface was at the press, so a
  // layer surface we move meanwhile (a dragged line) has them shifted by the
  // move; they are made relative to where the window is now.
  bool grab_keeps_press_origin_ = false;
  int buttons_held_ = 0;
  WindowId grab_window_ = 0;
  WindowId frame_window_ = 0;  // the window whose frame a held button was pressed on
  int grab_origin_x_ = 0, grab_origin_y_ = 0;  // the window's corner at the press
  // Wheel: notches gathered until the pointer frame.
  int wheel_notches_ = 0;
  double wheel_value_ = 0;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  // Key repeat as the compositor asks for it (sway's defaults until told).
  int repeat_rate_ = 25, repeat_delay_ = 600;
  xkb_keycode_t repeat_code_ = 0;  // the held key, 0 if none
  WindowId repeat_target_ = 0;
  wl_cursor_theme* cursor_theme_ = nullptr;
  wl_surface* cursor_surface_ = nullptr;
  const char* cursor_name_ = "left_ptr";
};

}  // namespace kivo::port::wayland
