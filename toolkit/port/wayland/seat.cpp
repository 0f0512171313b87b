// Pointer and keyboard of the seat.
#include "toolkit/port/wayland/seat.h"

#include <algorithm>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>

#include <cmath>
#include <cstdlib>

#include "toolkit/port/wayland/keys.h"

namespace kivo::port::wayland {
namespace {

constexpr uint32_t kDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 4;
constexpr uint32_t kKeymapMax = 4u << 20;  // a keymap larger than this is refused

WaylandSeat& self(void* data) { return *static_cast<WaylandSeat*>(data); }

void seat_capabilities(void* data, wl_seat*, uint32_t caps) { self(data).on_capabilities(caps); }
void seat_name(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeat = {seat_capabilities, seat_name};

void p_enter(void* data, wl_pointer*, uint32_t serial, wl_surface* s, wl_fixed_t x, wl_fixed_t y) {
  self(data).pointer_enter(serial, s, x, y);
}
void p_leave(void* data, wl_pointer*, uint32_t, wl_surface* s) { self(data).pointer_leave(s); }
void p_motion(void* data, wl_pointer*, uint32_t time, wl_fixed_t x, wl_fixed_t y) {
  self(data).pointer_motion(time, x, y);
}
void p_button(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button, uint32_t state) {
  self(data).pointer_button(serial, time, button, state);
}
void p_axis(void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) { self(data).pointer_axis(axis, value); }
void p_frame(void* data, wl_pointer*) { self(data).pointer_frame(); }
void p_axis_source(void*, wl_pointer*, uint32_t) {}
void p_axis_stop(void*, wl_pointer*, uint32_t, uint32_t) {}
void p_axis_discrete(void* data, wl_pointer*, uint32_t axis, int32_t discrete) {
  self(data).pointer_axis_discrete(axis, discrete);
}
const wl_pointer_listener kPointer = {p_enter, p_leave, p_motion, p_button, p_axis,
                                      p_frame, p_axis_source, p_axis_stop, p_axis_discrete,
                                      nullptr};  // wheel in 120ths: seat version 8, not bound

void k_keymap(void* data, wl_keyboard*, uint32_t format, int fd, uint32_t size) { self(data).keymap(format, fd, size); }
void k_enter(void* data, wl_keyboard*, uint32_t serial, wl_surface* s, wl_array*) { self(data).key_enter(serial, s); }
void k_leave(void* data, wl_keyboard*, uint32_t, wl_surface*) { self(data).key_leave(); }
void k_key(void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
  self(data).key(serial, key, state);
}
void k_modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                 uint32_t group) {
  self(data).modifiers(depressed, latched, locked, group);
}
void k_repeat(void* data, wl_keyboard*, int32_t rate, int32_t delay) { self(data).repeat_info(rate, delay); }
const wl_keyboard_listener kKeyboard = {k_keymap, k_enter, k_leave, k_key, k_modifiers, k_repeat};

}  // namespace

WaylandSeat::WaylandSeat(WaylandDisplay& display, WaylandWindows& windows) : display_(display), windows_(windows) {
  xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const char* size = std::getenv("XCURSOR_SIZE");
  const int cursor_size = size && std::atoi(size) > 0 && std::atoi(size) <= 256 ? std::atoi(size) : 24;
  cursor_theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), cursor_size, display_.globals().shm);
  cursor_surface_ = wl_compositor_create_surface(display_.globals().compositor);
  if (display_.globals().seat) wl_seat_add_listener(display_.globals().seat, &kSeat, this);
  display_.set_timer_handler([this](uint64_t times) { repeat(times); });
  // Sway keeps a held button's coordinates relative to where the surface was
  // at the press (see pointer_target); it tells its clients its control
  // socket in SWAYSOCK.
  const char* sway = std::getenv("SWAYSOCK");
  grab_keeps_press_origin_ = sway && *sway;
}

WaylandSeat::~WaylandSeat() {
  display_.arm_timer(0, 0);
  display_.set_timer_handler(nullptr);
  if (pointer_) wl_pointer_destroy(pointer_);
  if (keyboard_) wl_keyboard_destroy(keyboard_);
  if (cursor_surface_) wl_surface_destroy(cursor_surface_);
  if (cursor_theme_) wl_cursor_theme_destroy(cursor_theme_);
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (xkb_) xkb_context_unref(xkb_);
}

void WaylandSeat::on_capabilities(uint32_t caps) {
  const bool has_pointer = caps & WL_SEAT_CAPABILITY_POINTER, has_keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
  if (has_pointer && !pointer_) {
    pointer_ = wl_seat_get_pointer(display_.globals().seat);
    wl_pointer_add_listener(pointer_, &kPointer, this);
  } else if (!has_pointer && pointer_) {
    wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
    pointer_window_.store(0);
  }
  if (has_keyboard && !keyboard_) {
    keyboard_ = wl_seat_get_keyboard(display_.globals().seat);
    wl_keyboard_add_listener(keyboard_, &kKeyboard, this);
  } else if (!has_keyboard && keyboard_) {
    wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
  }
}

WindowId WaylandSeat::pointer_target(int& x, int& y) {
  const WindowId under = pointer_window_.load();
  Rect client;
  int scale = 1;
  if (!under || !windows_.geometry(under, client, scale)) return windows_.captured();
  int frame_left = 0, frame_top = 0;
  windows_.frame_offset(under, frame_left, frame_top);
  x = int(std::floor(pointer_x_ * scale)) - frame_left;
  y = int(std::floor(pointer_y_ * scale)) - frame_top;
  if (grab_keeps_press_origin_ && buttons_held_ > 0 && under == grab_window_) {
    // Relative to the window where it is now.
    x += grab_origin_x_ - client.x;
    y += grab_origin_y_ - client.y;
  }
  const WindowId captured = windows_.captured();
  if (captured && captured != under) {
    Rect target;
    int target_scale = 1;
    if (!windows_.geometry(captured, target, target_scale)) return 0;
    x += client.x - target.x;
    y += client.y - target.y;
    return captured;
  }
  return under;
}

void WaylandSeat::pointer_enter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  enter_serial_ = serial;
  last_serial_ = serial;
  // An enter ends any grab whose release went elsewhere.
  buttons_held_ = 0;
  grab_window_ = 0;
  frame_window_ = 0;
  pointer_window_.store(surface ? windows_.window_of(surface) : 0);
  pointer_x_ = wl_fixed_to_double(x);
  pointer_y_ = wl_fixed_to_double(y);
  apply_cursor();
  pointer_motion(0, x, y);
}

void WaylandSeat::pointer_leave(wl_surface*) { pointer_window_.store(0); }

void WaylandSeat::pointer_motion(uint32_t, wl_fixed_t x, wl_fixed_t y) {
  pointer_x_ = wl_fixed_to_double(x);
  pointer_y_ = wl_fixed_to_double(y);
  // Over the toolkit's frame the window hears nothing (the frame is not its
  // client area), unless a button held since a press inside it drags on.
  const WindowId under = pointer_window_.load();
  if (frame_window_ || (buttons_held_ == 0 && under && under != windows_.captured() &&
                        windows_.frame_at(under, pointer_x_, pointer_y_).part != FramePart::Client))
    return;
  WindowEvent e;
  e.type = WindowEvent::PointerMove;
  const WindowId target = pointer_target(e.x, e.y);
  if (!target) return;
  e.modifiers = modifier_bits();
  windows_.post(target, e);
}

void WaylandSeat::pointer_button(uint32_t serial, uint32_t time, uint32_t button, uint32_t state) {
  last_serial_ = serial;
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  // The toolkit's frame takes the presses on it and their releases.
  const WindowId under = pointer_window_.load();
  if (down && buttons_held_ == 0 && under && under != windows_.captured()) {
    const FrameHit hit = windows_.frame_at(under, pointer_x_, pointer_y_);
    if (hit.part != FramePart::Client) {
      frame_window_ = under;
      buttons_held_ = 1;
      if (button == BTN_LEFT) windows_.frame_button(under, hit, display_.globals().seat, serial, true);
      return;
    }
  }
  if (frame_window_) {
    if (!down && --buttons_held_ <= 0) {
      buttons_held_ = 0;
      const WindowId framed = frame_window_;
      frame_window_ = 0;
      const FrameHit hit = under == framed ? windows_.frame_at(framed, pointer_x_, pointer_y_) : FrameHit{};
      windows_.frame_button(framed, hit, display_.globals().seat, serial, false);
    } else if (down) {
      ++buttons_held_;
    }
    return;
  }
  WindowEvent e;
  const WindowId target = pointer_target(e.x, e.y);
  const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (pressed && buttons_held_++ == 0) {
    grab_window_ = pointer_window_.load();
    Rect client;
    int scale = 1;
    // Only surfaces we place ourselves move under a held button.
    if (grab_window_ && windows_.layered(grab_window_) && windows_.geometry(grab_window_, client, scale)) {
      grab_origin_x_ = client.x;
      grab_origin_y_ = client.y;
    } else {
      grab_window_ = 0;
    }
  } else if (!pressed && buttons_held_ > 0 && --buttons_held_ == 0) {
    grab_window_ = 0;
  }
  if (!target) return;
  e.button = button == BTN_LEFT ? 1 : button == BTN_MIDDLE ? 2 : button == BTN_RIGHT ? 3 : 0;
  if (!e.button) return;
  e.modifiers = modifier_bits();
  if (state != WL_POINTER_BUTTON_STATE_PRESSED) {
    e.type = WindowEvent::ButtonUp;
    windows_.post(target, e);
    return;
  }
  const bool double_click = press_button_ == e.button && time - press_time_ < kDoubleClickMs &&
                            std::abs(e.x - press_x_) <= kDoubleClickDistance &&
                            std::abs(e.y - press_y_) <= kDoubleClickDistance;
  press_button_ = double_click ? 0 : e.button;  // a third press starts a new click
  press_time_ = time;
  press_x_ = e.x;
  press_y_ = e.y;
  e.type = double_click ? WindowEvent::DoubleClick : WindowEvent::ButtonDown;
  windows_.post(target, e);
}

void WaylandSeat::pointer_axis(uint32_t axis, wl_fixed_t value) {
  if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) wheel_value_ += wl_fixed_to_double(value);
}

void WaylandSeat::pointer_axis_discrete(uint32_t axis, int32_t discrete) {
  if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) wheel_notches_ += discrete;
}

void WaylandSeat::pointer_frame() {
  // Positive values scroll down (towards the user); the toolkit's delta is
  // positive away from the user. Without discrete steps 10 units are a notch.
  int notches = wheel_notches_ != 0 ? wheel_notches_ : int(std::lround(wheel_value_ / 10.0));
  wheel_notches_ = 0;
  wheel_value_ = 0;
  if (notches == 0) return;
  WindowEvent e;
  const WindowId target = pointer_target(e.x, e.y);
  Rect client;
  int scale = 1;
  if (!target || !windows_.geometry(target, client, scale)) return;
  e.type = WindowEvent::Wheel;
  e.x += client.x;
  e.y += client.y;
  e.wheel_delta = -notches * 120;
  e.modifiers = modifier_bits();
  windows_.post(target, e);
}

void WaylandSeat::keymap(uint32_t format, int fd, uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0 || size > kKeymapMax) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (text == MAP_FAILED) return;
  xkb_keymap* map = xkb_keymap_new_from_buffer(xkb_, static_cast<const char*>(text), size - 1,
                                               XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (!map) return;
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = map;
  state_ = xkb_state_new(keymap_);
}

void WaylandSeat::key_enter(uint32_t serial, wl_surface* surface) {
  last_serial_ = serial;
  key_window_ = surface ? windows_.window_of(surface) : 0;
  if (!key_window_) return;
  WindowEvent e;
  e.type = WindowEvent::Activated;
  windows_.post(key_window_, e);
  e.type = WindowEvent::FocusGained;
  windows_.post(key_window_, e);
}

void WaylandSeat::key_leave() {
  stop_repeat();
  if (!key_window_) return;
  WindowEvent e;
  e.type = WindowEvent::FocusLost;
  windows_.post(key_window_, e);
  e.type = WindowEvent::Deactivated;
  windows_.post(key_window_, e);
  key_window_ = 0;
}

void WaylandSeat::key(uint32_t serial, uint32_t key, uint32_t state) {
  last_serial_ = serial;
  if (!state_) return;
  // A popup that captures the pointer gets the keys as well.
  const WindowId target = windows_.captured() ? windows_.captured() : key_window_;
  const xkb_keycode_t code = key + 8;  // evdev to xkb
  const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  // The client repeats a held key itself, at the compositor's rate.
  if (down && target && repeat_rate_ > 0 && xkb_keymap_key_repeats(keymap_, code)) {
    repeat_code_ = code;
    repeat_target_ = target;
    display_.arm_timer(std::max(1, repeat_delay_), std::max(1, 1000 / repeat_rate_));
  } else if (!down && code == repeat_code_) {
    stop_repeat();
  }
  if (target) post_key(target, code, down);
}

void WaylandSeat::post_key(WindowId target, xkb_keycode_t code, bool down) {
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, code);
  WindowEvent e;
  e.type = down ? WindowEvent::KeyDown : WindowEvent::KeyUp;
  e.key = keysym_to_key(sym);
  e.modifiers = modifier_bits();
  windows_.post(target, e);
  if (!down) return;
  const uint32_t c = typed_character(sym, xkb_state_key_get_utf32(state_, code));
  if (!c || (e.modifiers & (kCtrl | kAlt))) return;
  WindowEvent typed;
  typed.type = WindowEvent::Character;
  typed.character = c;
  typed.modifiers = e.modifiers;
  windows_.post(target, typed);
}

void WaylandSeat::repeat(uint64_t times) {
  if (!repeat_code_ || !state_ || !windows_.exists(repeat_target_)) {
    stop_repeat();
    return;
  }
  // A late entry thread catches up with a few, not with every missed one.
  for (uint64_t i = 0; i < std::min<uint64_t>(times, 4); ++i) post_key(repeat_target_, repeat_code_, true);
}

void WaylandSeat::stop_repeat() {
  repeat_code_ = 0;
  repeat_target_ = 0;
  display_.arm_timer(0, 0);
}

void WaylandSeat::repeat_info(int32_t rate, int32_t delay) {
  repeat_rate_ = std::clamp(rate, 0, 1000);
  repeat_delay_ = std::clamp(delay, 0, 10'000);
  if (repeat_rate_ == 0) stop_repeat();
}

void WaylandSeat::modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
  if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

unsigned WaylandSeat::modifier_bits() const {
  if (!state_) return 0;
  unsigned bits = 0;
  if (xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0) bits |= kShift;
  if (xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0) bits |= kCtrl;
  if (xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0) bits |= kAlt;
  return bits;
}

void WaylandSeat::set_cursor(const char* name) {
  cursor_name_ = name;
  apply_cursor();
}

void WaylandSeat::apply_cursor() {
  if (!pointer_ || !cursor_theme_ || !pointer_window_.load()) return;
  wl_cursor* cursor = wl_cursor_theme_get_cursor(cursor_theme_, cursor_name_);
  if (!cursor) cursor = wl_cursor_theme_get_cursor(cursor_theme_, "left_ptr");
  if (!cursor || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (!buffer) return;
  wl_pointer_set_cursor(pointer_, enter_serial_, cursor_surface_, int32_t(image->hotspot_x), int32_t(image->hotspot_y));
  wl_surface_attach(cursor_surface_, buffer, 0, 0);
  wl_surface_damage(cursor_surface_, 0, 0, int32_t(image->width), int32_t(image->height));
  wl_surface_commit(cursor_surface_);
}

}  // namespace kivo::port::wayland
