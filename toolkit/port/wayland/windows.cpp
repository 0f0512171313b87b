// Windows on Wayland: layer surfaces for the line and popups, xdg_toplevel
// for the rest, shm buffers, and the frame callbacks that pace the line.
#include "toolkit/port/wayland/windows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "presentation-time.h"
#include "wlr-layer-shell-unstable-v1.h"
#include "xdg-decoration-unstable-v1.h"
#include "xdg-shell.h"
#include "toolkit/port/surface_copy.h"

namespace kivo::port::wayland {
namespace {

// A surface that got no frame callback for this long is hidden or covered:
// its frames are kept but not committed until the compositor asks again.
constexpr int64_t kHiddenAfterUs = 100'000;

WaylandWindows& self(void* data) { return *static_cast<WaylandWindows*>(data); }

void layer_configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
  self(data).layer_configure(layer, serial, width, height);
}
void layer_closed(void* data, zwlr_layer_surface_v1* layer) { self(data).layer_closed(layer); }
const zwlr_layer_surface_v1_listener kLayer = {layer_configure, layer_closed};

void xdg_configure(void* data, xdg_surface* xdg, uint32_t serial) { self(data).xdg_configure(xdg, serial); }
const xdg_surface_listener kXdgSurface = {xdg_configure};

void toplevel_configure(void* data, xdg_toplevel* t, int32_t width, int32_t height, wl_array*) {
  self(data).toplevel_configure(t, width, height);
}
void toplevel_close(void* data, xdg_toplevel* t) { self(data).toplevel_close(t); }
// Bounds and capabilities come from versions 4 and 5, which are not bound.
const xdg_toplevel_listener kToplevel = {toplevel_configure, toplevel_close, nullptr, nullptr};

void popup_configure(void* data, xdg_popup* p, int32_t x, int32_t y, int32_t, int32_t) {
  self(data).popup_configure(p, x, y);
}
void popup_done(void* data, xdg_popup* p) { self(data).popup_done(p); }
// Repositioning comes with version 3, which is not bound.
const xdg_popup_listener kPopup = {popup_configure, popup_done, nullptr};

void surface_enter(void* data, wl_surface* surface, wl_output* output) { self(data).surface_enter(surface, output); }
void surface_leave(void*, wl_surface*, wl_output*) {}
const wl_surface_listener kSurface = {surface_enter, surface_leave};

void decoration_configure(void* data, zxdg_toplevel_decoration_v1* d, uint32_t mode) {
  self(data).decoration_configure(d, mode);
}
const zxdg_toplevel_decoration_v1_listener kDecoration = {decoration_configure};

void frame_done(void* data, wl_callback* callback, uint32_t) { self(data).frame_done(callback); }
const wl_callback_listener kFrame = {frame_done};

void feedback_output(void*, struct wp_presentation_feedback*, wl_output*) {}
void feedback_presented(void* data, struct wp_presentation_feedback* feedback, uint32_t sec_hi, uint32_t sec_lo,
                        uint32_t nsec, uint32_t refresh, uint32_t, uint32_t, uint32_t) {
  const int64_t seconds = int64_t(uint64_t(sec_hi) << 32 | sec_lo);
  self(data).feedback_presented(feedback, seconds * 1'000'000'000 + int64_t(nsec), int64_t(refresh));
}
void feedback_discarded(void* data, struct wp_presentation_feedback* feedback) {
  self(data).feedback_discarded(feedback);
}
const wp_presentation_feedback_listener kFeedback = {feedback_output, feedback_presented, feedback_discarded};

int logical(int pixels, int scale) { return (pixels + scale - 1) / std::max(1, scale); }

uint32_t layer_of(const WaylandWindow& w) {
  if (w.spec.popup) return ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
  switch (w.stacking) {
    case WindowLayer::OnDesktop: return ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM;
    case WindowLayer::AboveFullScreen: return ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
    case WindowLayer::Normal:
    case WindowLayer::OnTop: break;
  }
  return ZWLR_LAYER_SHELL_V1_LAYER_TOP;
}

}  // namespace

WaylandWindows::WaylandWindows(WaylandDisplay& display) : display_(display) {
  frame_queue_ = wl_display_create_queue(display_.connection());
  buffer_queue_ = wl_display_create_queue(display_.connection());
  shm_ = static_cast<wl_shm*>(wl_proxy_create_wrapper(display_.globals().shm));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(shm_), buffer_queue_);
  if (display_.globals().presentation) {
    presentation_ = static_cast<wp_presentation*>(wl_proxy_create_wrapper(display_.globals().presentation));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(presentation_), frame_queue_);
  }
  display_.set_deliver([this](WindowId id, const WindowEvent& e) { deliver(id, e); });
  display_.set_outputs_changed([this] {
    std::vector<WindowId> lost;
    {
      std::lock_guard lock(mutex_);
      for (auto& [id, w] : windows_)
        if (w->lost_output) lost.push_back(id);
    }
    for (WindowId id : lost) reopen_lost(id);
  });
  display_.set_before_flush([this] { commit_pending(); });
}

void WaylandWindows::deliver(WindowId window, const WindowEvent& event) {
  WindowEventHandler handler = nullptr;
  void* user = nullptr;
  {
    std::lock_guard lock(mutex_);
    WaylandWindow* w = find(window);
    if (!w) return;  // closed since the event came
    handler = w->spec.handler;
    user = w->spec.user;
  }
  if (handler) handler(user, window, event);
}

WaylandWindows::~WaylandWindows() {
  display_.set_outputs_changed(nullptr);
  display_.set_before_flush(nullptr);
  std::vector<WindowId> ids;
  for (auto& [id, w] : windows_) ids.push_back(id);
  for (WindowId id : ids) destroy(id);
  abandon_frame_callback();
  for (wl_callback* callback : abandoned_) wl_callback_destroy(callback);  // never answered
  forget_feedbacks();
  if (presentation_) wl_proxy_wrapper_destroy(presentation_);
  if (shm_) wl_proxy_wrapper_destroy(shm_);
  wl_display_flush(display_.connection());
  if (frame_queue_) wl_event_queue_destroy(frame_queue_);
  if (buffer_queue_) wl_event_queue_destroy(buffer_queue_);
}

int64_t WaylandWindows::now_us() {
  if (now_us_) return now_us_(now_user_);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

WaylandWindow* WaylandWindows::find(WindowId window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.get();
}

WindowId WaylandWindows::create(const WindowSpec& spec) {
  if (!display_.usable()) return 0;
  std::lock_guard lock(mutex_);
  auto w = std::make_unique<WaylandWindow>();
  w->id = next_id_++;
  w->spec = spec;
  w->stacking = spec.layer;
  w->x = spec.x;
  w->y = spec.y;
  w->width = std::max(1, spec.width);
  w->height = std::max(1, spec.height);
  w->content.assign(size_t(w->width) * size_t(w->height), 0);
  w->surface = wl_compositor_create_surface(display_.globals().compositor);
  wl_surface_add_listener(w->surface, &kSurface, this);
  w->frame_surface = static_cast<wl_surface*>(wl_proxy_create_wrapper(w->surface));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(w->frame_surface), frame_queue_);
  WaylandWindow& ref = *w;
  windows_[w->id] = std::move(w);
  ref.creating = true;
  create_role(ref);
  ref.creating = false;
  if (!ref.configured) {
    const WindowId id = ref.id;
    destroy(id);
    return 0;
  }
  return ref.id;
}

void WaylandWindows::choose_output(WaylandWindow& w) {
  const std::vector<Output> outputs = display_.outputs();
  Output to;
  bool found = false;
  if (!w.lost_output) {
    for (const Output& o : outputs) {
      if (o.bounds().contains(w.x, w.y)) {
        to = o, found = true;
        break;
      }
    }
  }
  if (!found) found = display_.output_or_other(w.lost_output ? 0 : w.output.global, w.lost_output, to);
  if (!found) return;
  const bool line = !w.spec.popup && !w.spec.caption && !w.spec.full_screen;
  if (line && !to.bounds().contains(w.x, w.y)) {
    // Placed by margins from the output's corner: kept on the output, at
    // the same distance from its corner (or docked edge) as on the old one.
    const Rect b = to.bounds();
    int x = w.x, y = w.y;
    if (w.output.global && w.output.global != to.global) {
      const Rect from = w.output.bounds();
      x = b.x + (w.x - from.x);
      // A line docked at the bottom stays at the bottom edge.
      y = w.docked && w.edge == Edge::Bottom ? b.y + b.height - (from.y + from.height - w.y) : b.y + (w.y - from.y);
    }
    w.x = std::clamp(x, b.x, std::max(b.x, b.x + b.width - w.width));
    w.y = std::clamp(y, b.y, std::max(b.y, b.y + b.height - w.height));
  }
  w.output = to;
}

void WaylandWindows::create_role(WaylandWindow& w) {
  const Globals& g = display_.globals();
  choose_output(w);
  const int scale = std::max(1, w.output.scale);
  wl_surface_set_buffer_scale(w.surface, scale);
  // A popup belongs to its owner, else to the window the user is on.
  WaylandWindow* parent = nullptr;
  if (w.spec.popup) {
    parent = find(w.spec.owner);
    if (!parent && grab_window_) parent = find(grab_window_(grab_user_));
    if (parent && !parent->xdg && !parent->layer) parent = nullptr;
    if (parent == &w) parent = nullptr;
  }
  const bool layered = (w.spec.popup && !parent) || (!w.spec.popup && !w.spec.caption && !w.spec.full_screen);
  if (parent) {
    w.parent = parent->id;
    w.xdg = xdg_wm_base_get_xdg_surface(g.wm_base, w.surface);
    xdg_surface_add_listener(w.xdg, &kXdgSurface, this);
    xdg_positioner* place = xdg_wm_base_create_positioner(g.wm_base);
    xdg_positioner_set_size(place, logical(w.width, scale), logical(w.height, scale));
    // The corner where the toolkit put it, relative to the parent; kept on
    // the output by sliding or flipping upwards.
    const int parent_scale = std::max(1, parent->output.scale);
    // (Relative to the parent's window geometry, which holds our frame.)
    xdg_positioner_set_anchor_rect(place, (w.x - parent->x + parent->frame.left) / parent_scale,
                                   (w.y - parent->y + parent->frame.top) / parent_scale, 1, 1);
    xdg_positioner_set_anchor(place, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(place, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(place, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y |
                                                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y);
    w.popup = xdg_surface_get_popup(w.xdg, parent->xdg, place);
    xdg_positioner_destroy(place);
    if (parent->layer) zwlr_layer_surface_v1_get_popup(parent->layer, w.popup);
    xdg_popup_add_listener(w.popup, &kPopup, this);
    if (grab_seat_ && grab_serial_) xdg_popup_grab(w.popup, grab_seat_, grab_serial_(grab_user_));
  } else if (layered) {
    w.layer = zwlr_layer_shell_v1_get_layer_surface(g.layer_shell, w.surface, w.output.output, layer_of(w), "kivo");
    zwlr_layer_surface_v1_add_listener(w.layer, &kLayer, this);
    apply_layer_state(w);
  } else {
    w.xdg = xdg_wm_base_get_xdg_surface(g.wm_base, w.surface);
    xdg_surface_add_listener(w.xdg, &kXdgSurface, this);
    w.toplevel = xdg_surface_get_toplevel(w.xdg);
    xdg_toplevel_add_listener(w.toplevel, &kToplevel, this);
    xdg_toplevel_set_title(w.toplevel, w.spec.title.c_str());
    xdg_toplevel_set_app_id(w.toplevel, "kivo");
    // Without server-side decorations a window with a title bar gets the
    // toolkit's frame; with them the decoration's configure tells.
    set_frame(w, !g.decorations && w.spec.caption && !w.spec.full_screen);
    if (WaylandWindow* owner = find(w.spec.owner); owner && owner->toplevel)
      xdg_toplevel_set_parent(w.toplevel, owner->toplevel);
    if (w.spec.full_screen) xdg_toplevel_set_fullscreen(w.toplevel, w.output.output);
    if (g.decorations) {
      w.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(g.decorations, w.toplevel);
      zxdg_toplevel_decoration_v1_add_listener(w.decoration, &kDecoration, this);
      zxdg_toplevel_decoration_v1_set_mode(w.decoration, w.spec.caption
                                                             ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
                                                             : ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
  }
  w.configured = false;
  wl_surface_commit(w.surface);
  wait_configured(w);
  if (w.configured) {
    w.shown = true;
    w.lost_output = 0;
    commit_content(w, false);
    // A tiling compositor (sway) sizes a resizable window only once it has
    // a buffer: that size is waited for here, so the caller lays the window
    // out once, at the size it will have, and never draws at its own.
    for (int i = 0; i < 2 && w.creating && w.toplevel && w.spec.sizing_frame && !w.spec.full_screen &&
                    w.configured_width <= 0;
         ++i)
      if (wl_display_roundtrip(display_.connection()) < 0) break;
  }
}

void WaylandWindows::destroy_role(WaylandWindow& w) {
  if (w.decoration) zxdg_toplevel_decoration_v1_destroy(w.decoration);
  if (w.popup) xdg_popup_destroy(w.popup);
  if (w.toplevel) xdg_toplevel_destroy(w.toplevel);
  if (w.xdg) xdg_surface_destroy(w.xdg);
  if (w.layer) zwlr_layer_surface_v1_destroy(w.layer);
  w.decoration = nullptr;
  w.popup = nullptr;
  w.toplevel = nullptr;
  w.xdg = nullptr;
  w.layer = nullptr;
  if (paced_window_.load() == w.id && frame_callback_) {
    // An unmapped surface gets no frame callbacks: none is waited for.
    abandon_frame_callback();
    frame_pending_.store(false);
  }
  wl_surface_attach(w.surface, nullptr, 0, 0);
  wl_surface_commit(w.surface);
  w.shown = false;
  w.configured = false;
}

void WaylandWindows::apply_layer_state(WaylandWindow& w) {
  const int scale = std::max(1, w.output.scale);
  const Rect b = w.output.bounds();
  const int lw = logical(w.width, scale), lh = logical(w.height, scale);
  zwlr_layer_surface_v1_set_size(w.layer, uint32_t(lw), uint32_t(lh));
  if (w.docked && (w.edge == Edge::Top || w.edge == Edge::Bottom)) {
    const bool bottom = w.edge == Edge::Bottom;
    const int gap = std::max(0, bottom ? b.y + b.height - (w.y + w.height) : w.y - b.y) / scale;
    const uint32_t side = ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
    zwlr_layer_surface_v1_set_anchor(
        w.layer, side | (bottom ? ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM : ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP));
    zwlr_layer_surface_v1_set_margin(w.layer, bottom ? 0 : gap, 0, bottom ? gap : 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(w.layer, std::max(0, logical(w.thickness, scale) - gap));
  } else {
    // Floating: the corner by margins from the output's top-left corner,
    // not pushed aside by other panels' zones.
    zwlr_layer_surface_v1_set_anchor(w.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    zwlr_layer_surface_v1_set_margin(w.layer, (w.y - b.y) / scale, 0, 0, (w.x - b.x) / scale);
    zwlr_layer_surface_v1_set_exclusive_zone(w.layer, -1);
  }
  if (display_.globals().layer_shell_version >= 2) zwlr_layer_surface_v1_set_layer(w.layer, layer_of(w));
  // The line never takes the keyboard; a popup takes it while it is open.
  zwlr_layer_surface_v1_set_keyboard_interactivity(w.layer, w.spec.popup ? 1 : 0);
}

void WaylandWindows::wait_configured(WaylandWindow& w) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!w.configured && std::chrono::steady_clock::now() < deadline) {
    if (wl_display_roundtrip(display_.connection()) < 0) break;
    if (!w.layer && !w.xdg) break;  // closed meanwhile
  }
}

void WaylandWindows::destroy(WindowId window) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w) return;
  if (captured_.load() == window) captured_.store(0);
  destroy_role(*w);
  w->buffers.clear();
  if (w->frame_surface) wl_proxy_wrapper_destroy(w->frame_surface);
  wl_surface_destroy(w->surface);
  windows_.erase(window);
  wl_display_flush(display_.connection());
}

void WaylandWindows::set_title(WindowId window, const std::string& utf8_title) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w) return;
  w->spec.title = utf8_title;
  if (w->toplevel) xdg_toplevel_set_title(w->toplevel, utf8_title.c_str());
  if (w->frame.any() && w->shown) commit_content(*w, false);  // the title bar shows it
}

void WaylandWindows::move(WindowId window, int x, int y) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w) return;
  w->x = x;
  w->y = y;
  if (!w->layer) return;  // the compositor places ordinary windows
  if (!w->spec.popup) {
    // A layer surface stays on the output it was made for: on another
    // output the line is made anew there (it keeps its layer, strip and
    // content; the frame clock waits for its first callback).
    for (const Output& o : display_.outputs()) {
      if (!o.bounds().contains(x, y)) continue;
      if (o.global == w->output.global) break;
      destroy_role(*w);
      create_role(*w);
      return;
    }
  }
  apply_layer_state(*w);
  if (w->shown) commit_content(*w, false);
  if (!w->shown) show(window);
}

void WaylandWindows::resize(WindowId window, int width, int height) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w) return;
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == w->width && height == w->height) return;
  settle_late_copy(*w);
  std::vector<uint32_t> content(size_t(width) * size_t(height), 0);
  for (int row = 0; row < std::min(height, w->height); ++row)
    std::memcpy(&content[size_t(row) * size_t(width)], &w->content[size_t(row) * size_t(w->width)],
                size_t(std::min(width, w->width)) * 4);
  w->content = std::move(content);
  w->dirty = {};  // the commit below (or at show) sends all of it
  w->width = width;
  w->height = height;
  if (w->layer) apply_layer_state(*w);
  if (w->toplevel) apply_size_hints(*w);
  if (w->shown) commit_content(*w, false);
}

void WaylandWindows::show(WindowId window) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w || w->shown) return;
  create_role(*w);
}

void WaylandWindows::hide(WindowId window) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w || !w->shown) return;
  destroy_role(*w);
  wl_display_flush(display_.connection());
}

void WaylandWindows::minimise(WindowId window) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w) return;
  if (w->toplevel) {
    xdg_toplevel_set_minimized(w->toplevel);
  } else {
    hide(window);  // a layer surface cannot be minimised: it leaves the screen
  }
  WindowEvent e;
  e.type = WindowEvent::Minimised;
  post(window, e);
}

void WaylandWindows::restore(WindowId window) {
  show(window);
  std::lock_guard lock(mutex_);
  if (WaylandWindow* w = find(window)) {
    WindowEvent e;
    e.type = WindowEvent::Resized;
    e.width = w->width;
    e.height = w->height;
    post(window, e);
  }
}

void WaylandWindows::raise(WindowId) {}     // stacking belongs to the compositor
void WaylandWindows::activate(WindowId) {}  // so does the focus

void WaylandWindows::set_layer(WindowId window, WindowLayer layer) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w || w->stacking == layer) return;
  w->stacking = layer;
  if (!w->layer) return;
  apply_layer_state(*w);
  if (w->shown) commit_content(*w, false);
}

Rect WaylandWindows::outer_rect(WindowId window) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w) return {};
  return {w->x - w->frame.left, w->y - w->frame.top, w->surface_width(), w->surface_height()};
}

Rect WaylandWindows::client_rect(WindowId window) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w) return {};
  return {w->x, w->y, w->width, w->height};
}

void WaylandWindows::capture_pointer(WindowId window) { captured_.store(window); }
void WaylandWindows::release_pointer() { captured_.store(0); }

void WaylandWindows::take_pixels(WaylandWindow& w, const Surface& surface, int src_x, int src_y, int width,
                                 int height, int dst_x, int dst_y) {
  const Surface content{w.content.data(), w.width, w.height, w.width};
  if (!surface.pixels || !ClipCopy(surface, src_x, src_y, width, height, content, dst_x, dst_y)) return;
  // Drawn over a late copy: the content takes that copy first.
  const Rect to{dst_x, dst_y, width, height};
  if (w.late.image && intersect(w.late.to, to).width > 0) settle_late_copy(w);
  CopyRect(surface, src_x, src_y, width, height, content, dst_x, dst_y);
  w.dirty = unite(w.dirty, to);
}

void WaylandWindows::settle_late_copy(WaylandWindow& w) {
  if (!w.late.image) return;
  auto it = images_.find(w.late.image);
  if (it != images_.end()) {
    const Surface content{w.content.data(), w.width, w.height, w.width};
    CopyRect(it->second->surface, w.late.src_x, w.late.src_y, w.late.to.width, w.late.to.height, content, w.late.to.x,
             w.late.to.y);
  }
  w.late = {};
}

void WaylandWindows::settle_late_copies_of(uintptr_t image, const Rect* area) {
  for (auto& [id, w] : windows_) {
    if (w->late.image != image) continue;
    const Rect from{w->late.src_x, w->late.src_y, w->late.to.width, w->late.to.height};
    if (!area || intersect(from, *area).width > 0) settle_late_copy(*w);
  }
}

std::vector<uint32_t> WaylandWindows::content_of(WindowId window) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w) return {};
  std::vector<uint32_t> pixels(w->content.size());
  copy_content_rows(*w, {0, 0, w->width, w->height}, pixels.data());
  return pixels;
}

void WaylandWindows::copy_content_rows(const WaylandWindow& w, const Rect& rect, uint32_t* to) {
  const auto span = [&](int row, int x0, int x1, const uint32_t* from) {
    if (x1 > x0) std::memcpy(to + size_t(row) * size_t(w.width) + size_t(x0), from, size_t(x1 - x0) * 4);
  };
  const Rect& late = w.late.to;
  auto image = w.late.image ? images_.find(w.late.image) : images_.end();
  for (int row = rect.y; row < rect.y + rect.height; ++row) {
    const uint32_t* content = w.content.data() + size_t(row) * size_t(w.width);
    const int x0 = rect.x, x1 = rect.x + rect.width;
    if (image == images_.end() || row < late.y || row >= late.y + late.height) {
      span(row, x0, x1, content + x0);
      continue;
    }
    // Left of the late copy, the late copy from its image, right of it.
    const Surface& from = image->second->surface;
    const int l0 = std::clamp(late.x, x0, x1), l1 = std::clamp(late.x + late.width, x0, x1);
    span(row, x0, l0, content + x0);
    span(row, l0, l1,
         from.pixels + size_t(w.late.src_y + row - late.y) * size_t(from.stride) + size_t(w.late.src_x + l0 - late.x));
    span(row, l1, x1, content + l1);
  }
}

bool WaylandWindows::commit_content(WaylandWindow& w, bool paced, bool only_dirty) {
  if (!w.configured) return false;
  wl_display_dispatch_queue_pending(display_.connection(), buffer_queue_);  // releases read so far
  const int surface_width = w.surface_width(), surface_height = w.surface_height();
  ShmBuffer* b = w.buffers.free_buffer(shm_, surface_width, surface_height);
  if (!b) return false;
  Rect changed;
  if (!w.frame.any()) {
    // The buffer gets what changed since it was last shown, the compositor
    // hears of what changed since the last commit: for a scrolling line the
    // band of the text, not the rows around it.
    changed = only_dirty ? w.dirty : Rect{0, 0, w.width, w.height};
    copy_content_rows(w, unite(b->stale, changed), b->pixels);
  } else {
    // A framed window is drawn whole: its frame, then the client area in it.
    settle_late_copy(w);
    const int scale = std::max(1, w.output.scale);
    render_title(w.title_image, w.spec.title, scale, fonts_);
    draw_frame(b->pixels, surface_width, surface_width, surface_height, w.frame, w.title_image, scale);
    for (int row = 0; row < w.height; ++row)
      std::memcpy(b->pixels + size_t(w.frame.top + row) * size_t(surface_width) + size_t(w.frame.left),
                  &w.content[size_t(row) * size_t(w.width)], size_t(w.width) * 4);
    // The window is the client area and its frame.
    xdg_surface_set_window_geometry(w.xdg, 0, 0, logical(surface_width, scale), logical(surface_height, scale));
    changed = {0, 0, surface_width, surface_height};
  }
  b->stale = {};
  w.buffers.committed(b, changed);
  w.dirty = {};
  b->busy.store(true);
  wl_surface_attach(w.surface, b->buffer, 0, 0);
  if (changed.width > 0 && changed.height > 0)
    wl_surface_damage_buffer(w.surface, changed.x, changed.y, changed.width, changed.height);
  // The line asks for a frame callback with each frame (paced), or with a
  // plain commit when none is outstanding: a callback that does not come
  // tells that the compositor shows nothing of it (obscured).
  const bool line = w.is_layer() && !w.spec.popup;
  if (paced || (line && !frame_pending_.load())) {
    abandon_frame_callback();
    frame_callback_ = wl_surface_frame(w.frame_surface);
    wl_callback_add_listener(frame_callback_, &kFrame, this);
    // Hidden or covered counts from the oldest unanswered request.
    if (!frame_pending_.exchange(true)) frame_requested_us_.store(now_us());
    paced_window_.store(w.id);
    // When the compositor shows it, where it tells so.
    if (presentation_ && presentation_timing_.worth_asking()) {
      struct wp_presentation_feedback* feedback = wp_presentation_feedback(presentation_, w.surface);
      wp_presentation_feedback_add_listener(feedback, &kFeedback, this);
      feedbacks_.push_back(feedback);
      presentation_timing_.requested();
    } else if (!feedbacks_.empty()) {
      forget_feedbacks();
    }
  }
  wl_surface_commit(w.surface);
  wl_display_flush(display_.connection());
  return true;
}

void WaylandWindows::present(WindowId window, const Surface& surface, int src_x, int src_y, int width, int height,
                             int dst_x, int dst_y, bool wait) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w) return;
  take_pixels(*w, surface, src_x, src_y, width, height, dst_x, dst_y);
  // Without `wait` the pieces of a frame (the line's glyphs, say) gather
  // in the content and go in one commit before this thread's next flush;
  // so does a present with `wait` that finds no free buffer.
  w->drawer = std::this_thread::get_id();
  if (!wait || (w->shown && !commit_content(*w, false, true))) pending_.store(true);
}

uintptr_t WaylandWindows::create_server_image(WindowId window, int width, int height) {
  if (!Surfaces::size_allowed(width, height)) return 0;
  std::lock_guard lock(mutex_);
  if (!find(window)) return 0;
  auto image = std::make_unique<Image>();
  image->pixels.assign(size_t(width) * size_t(height), 0);
  image->surface.pixels = image->pixels.data();
  image->surface.width = image->surface.stride = width;
  image->surface.height = height;
  images_[++last_image_] = std::move(image);
  return last_image_;
}

void WaylandWindows::destroy_server_image(uintptr_t image) {
  std::lock_guard lock(mutex_);
  settle_late_copies_of(image, nullptr);
  images_.erase(image);
}

void WaylandWindows::put_server_image(uintptr_t image, const Surface& surface, int src_x, int src_y, int width,
                                      int height, int dst_x, int dst_y) {
  std::lock_guard lock(mutex_);
  auto it = images_.find(image);
  if (it == images_.end() || !surface.pixels) return;
  if (!ClipCopy(surface, src_x, src_y, width, height, it->second->surface, dst_x, dst_y)) return;
  // A window whose late copy reads there takes it before it changes.
  const Rect area{dst_x, dst_y, width, height};
  settle_late_copies_of(image, &area);
  CopyRect(surface, src_x, src_y, width, height, it->second->surface, dst_x, dst_y);
}

void WaylandWindows::copy_server_image(WindowId window, uintptr_t image, int src_x, int src_y, int width, int height,
                                       int dst_x, int dst_y) {
  std::lock_guard lock(mutex_);
  auto it = images_.find(image);
  WaylandWindow* w = find(window);
  if (it == images_.end() || !w) return;
  const Surface content{w->content.data(), w->width, w->height, w->width};
  if (!ClipCopy(it->second->surface, src_x, src_y, width, height, content, dst_x, dst_y)) return;
  // The copy waits in `late` until a commit; one it covers whole is dropped
  // unseen by the content, any other is taken by the content first.
  const Rect to{dst_x, dst_y, width, height};
  if (w->late.image && intersect(to, w->late.to) != w->late.to) settle_late_copy(*w);
  w->late = {image, src_x, src_y, to};
  w->dirty = unite(w->dirty, to);
  w->drawer = std::this_thread::get_id();
  pending_.store(true);
}

void WaylandWindows::commit_pending() {
  if (!pending_.exchange(false)) return;
  std::lock_guard lock(mutex_);
  for (auto& [id, w] : windows_) {
    if (!w->shown || w->dirty.width <= 0 || w->dirty.height <= 0) continue;
    // Another thread's pieces wait for that thread's flush; without a free
    // buffer (the compositor holds them all) the next flush tries again.
    if (w->drawer != std::this_thread::get_id() || !commit_content(*w, false, true)) pending_.store(true);
  }
}

bool WaylandWindows::present_on_vblank(WindowId window, const Surface& surface, int src_x, int src_y, int width,
                                       int height, int dst_x, int dst_y) {
  if (frame_pending_.load()) display_.read_queue(frame_queue_, 0);
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w || !w->shown) return false;
  take_pixels(*w, surface, src_x, src_y, width, height, dst_x, dst_y);
  // Hidden or covered: the compositor asks for no frames, so none is sent
  // until it does (the frame is kept and shown with the next one).
  if (frames_stopped()) return true;
  commit_content(*w, true, true);
  return true;
}

bool WaylandWindows::wait_frame(int timeout_ms, int idle_ms) {
  if (!frame_pending_.load()) {
    display_.read_queue(frame_queue_, idle_ms);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (frame_pending_.load()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    display_.read_queue(frame_queue_, int(left));
  }
  return !frame_pending_.load();
}

bool WaylandWindows::frames_stopped() {
  return frame_pending_.load() && now_us() - frame_requested_us_.load() > kHiddenAfterUs;
}

void WaylandWindows::abandon_frame_callback() {
  if (frame_callback_) abandoned_.push_back(frame_callback_);
  frame_callback_ = nullptr;
}

void WaylandWindows::frame_done(wl_callback* callback) {
  std::lock_guard lock(mutex_);
  if (callback == frame_callback_) {
    frame_callback_ = nullptr;
    if (frames_stopped()) resumed_.store(true);
    last_frame_us_.store(now_us());
    frame_pending_.store(false);
  }
  // Each callback is destroyed once, here, by the thread that got its answer.
  std::erase(abandoned_, callback);
  wl_callback_destroy(callback);
}

void WaylandWindows::forget_feedbacks() {
  // Only our side: the compositor drops its own when (if ever) it answers.
  for (struct wp_presentation_feedback* f : feedbacks_) wp_presentation_feedback_destroy(f);
  feedbacks_.clear();
}

void WaylandWindows::feedback_presented(struct wp_presentation_feedback* feedback, int64_t presented_ns,
                                        int64_t refresh_ns) {
  std::lock_guard lock(mutex_);
  timespec now{};
  clock_gettime(clockid_t(display_.presentation_clock()), &now);
  presentation_timing_.presented(presented_ns, refresh_ns, int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec,
                                 now_us());
  std::erase(feedbacks_, feedback);
  wp_presentation_feedback_destroy(feedback);
}

void WaylandWindows::feedback_discarded(struct wp_presentation_feedback* feedback) {
  std::lock_guard lock(mutex_);
  presentation_timing_.discarded();
  std::erase(feedbacks_, feedback);
  wp_presentation_feedback_destroy(feedback);
}

bool WaylandWindows::presented_timing(VblankTiming& timing) {
  if (frame_pending_.load()) wl_display_dispatch_queue_pending(display_.connection(), frame_queue_);
  int64_t last = 0, period = 0;
  if (!presentation_timing_.timing(now_us(), last, period)) return false;
  timing.last_vblank_us = last;
  timing.period_us = period;
  return true;
}

bool WaylandWindows::take_resumed() {
  if (frame_pending_.load()) wl_display_dispatch_queue_pending(display_.connection(), frame_queue_);
  return resumed_.exchange(false);
}

bool WaylandWindows::obscured(WindowId window) {
  if (window != paced_window_.load()) return false;
  // What the socket's readers read so far; no read of our own (the clock's
  // timer reads while it sleeps).
  if (frame_pending_.load()) wl_display_dispatch_queue_pending(display_.connection(), frame_queue_);
  return frames_stopped();
}

bool WaylandWindows::exists(WindowId window) {
  std::lock_guard lock(mutex_);
  return find(window) != nullptr;
}

bool WaylandWindows::accepts_drops(WindowId window) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  return w && w->spec.accept_drops;
}

WindowId WaylandWindows::window_of(wl_surface* surface) {
  std::lock_guard lock(mutex_);
  for (auto& [id, w] : windows_)
    if (w->surface == surface) return id;
  return 0;
}

bool WaylandWindows::geometry(WindowId window, Rect& client, int& scale) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w) return false;
  client = {w->x, w->y, w->width, w->height};
  scale = std::max(1, w->output.scale);
  return true;
}

bool WaylandWindows::layered(WindowId window) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  return w && w->layer;
}

bool WaylandWindows::dock(WindowId window, Edge edge, int thickness) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w || !w->layer || edge == Edge::Left || edge == Edge::Right) return false;
  w->docked = true;
  w->edge = edge;
  w->thickness = thickness;
  apply_layer_state(*w);
  if (w->shown) commit_content(*w, false);
  return true;
}

void WaylandWindows::undock(WindowId window) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w || !w->docked) return;
  w->docked = false;
  if (!w->layer) return;
  apply_layer_state(*w);
  if (w->shown) commit_content(*w, false);
}

Rect WaylandWindows::work_area(const Output& output) {
  std::lock_guard lock(mutex_);
  Rect area = output.bounds();
  for (auto& [id, w] : windows_) {
    if (!w->docked || !w->shown || w->output.global != output.global) continue;
    const Rect b = output.bounds();
    const int top = area.y, bottom = area.y + area.height;
    if (w->edge == Edge::Bottom) {
      area.height = std::max(0, std::min(bottom, b.y + b.height - w->thickness) - top);
    } else {
      area.y = std::min(bottom, std::max(top, b.y + w->thickness));
      area.height = bottom - area.y;
    }
  }
  return area;
}

void WaylandWindows::layer_configure(zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                                     uint32_t height) {
  std::lock_guard lock(mutex_);
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  for (auto& [id, w] : windows_) {
    if (w->layer != layer) continue;
    const bool first = !w->configured;
    w->configured = true;
    const int scale = std::max(1, w->output.scale);
    const int new_width = width > 0 ? int(width) * scale : w->width;
    const int new_height = height > 0 ? int(height) * scale : w->height;
    if (!first && (new_width != w->width || new_height != w->height)) {
      resize(id, new_width, new_height);
      WindowEvent e;
      e.type = WindowEvent::Resized;
      e.width = new_width;
      e.height = new_height;
      post(id, e);
    }
    return;
  }
}

void WaylandWindows::layer_closed(zwlr_layer_surface_v1* layer) {
  std::lock_guard lock(mutex_);
  for (auto& [id, w] : windows_) {
    if (w->layer != layer) continue;
    // Its output went away: the window is shown again on another output,
    // after this dispatch (the output's removal may come with it).
    destroy_role(*w);
    w->lost_output = w->output.global ? w->output.global : ~0u;
    std::fprintf(stderr, "kivo: the compositor closed the window on output %s, it moves to another output\n",
                 w->output.name.c_str());
    display_.defer([this, id = id] { reopen_lost(id); });
    return;
  }
}

void WaylandWindows::reopen_lost(WindowId window) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w || !w->lost_output || w->shown) return;
  Output other;
  // Only the lost output is left (it is still being removed) or none at
  // all: wait until the outputs change.
  if (!display_.output_or_other(0, w->lost_output, other) || other.global == w->lost_output) return;
  create_role(*w);
}

void WaylandWindows::toplevel_configure(xdg_toplevel* toplevel, int32_t width, int32_t height) {
  std::lock_guard lock(mutex_);
  for (auto& [id, w] : windows_) {
    if (w->toplevel != toplevel) continue;
    w->configured_width = width;
    w->configured_height = height;
    return;
  }
}

void WaylandWindows::xdg_configure(xdg_surface* xdg, uint32_t serial) {
  std::lock_guard lock(mutex_);
  xdg_surface_ack_configure(xdg, serial);
  for (auto& [id, w] : windows_) {
    if (w->xdg != xdg) continue;
    const bool first = !w->configured;
    w->configured = true;
    const int scale = std::max(1, w->output.scale);
    // Sizes that come before create() returns go to the caller with it;
    // later ones (also when shown again) are reported.
    const bool report = !w->creating;
    if (w->spec.sizing_frame && w->configured_width > 0 && w->configured_height > 0) {
      // The compositor sizes the window with its frame.
      const int new_width = std::max(1, w->configured_width * scale - w->frame.left - w->frame.right);
      const int new_height = std::max(1, w->configured_height * scale - w->frame.top - w->frame.bottom);
      if (new_width != w->width || new_height != w->height) {
        resize(id, new_width, new_height);
        if (!report) return;
        WindowEvent e;
        e.type = WindowEvent::Resized;
        e.width = new_width;
        e.height = new_height;
        post(id, e);
      }
    }
    if (!first && w->shown) commit_content(*w, false);
    return;
  }
}

void WaylandWindows::toplevel_close(xdg_toplevel* toplevel) {
  std::lock_guard lock(mutex_);
  for (auto& [id, w] : windows_) {
    if (w->toplevel != toplevel) continue;
    WindowEvent e;
    e.type = WindowEvent::CloseRequest;
    post(id, e);
    return;
  }
}

void WaylandWindows::popup_configure(xdg_popup* popup, int32_t x, int32_t y) {
  std::lock_guard lock(mutex_);
  for (auto& [id, w] : windows_) {
    if (w->popup != popup) continue;
    // Where the compositor put it, relative to the parent.
    if (WaylandWindow* parent = find(w->parent)) {
      const int scale = std::max(1, parent->output.scale);
      w->x = parent->x + x * scale - parent->frame.left;
      w->y = parent->y + y * scale - parent->frame.top;
    }
    return;
  }
}

void WaylandWindows::popup_done(xdg_popup* popup) {
  std::lock_guard lock(mutex_);
  for (auto& [id, w] : windows_) {
    if (w->popup != popup) continue;
    // A click outside ended the grab: the popup closes as on a close request.
    WindowEvent e;
    e.type = WindowEvent::CloseRequest;
    post(id, e);
    return;
  }
}

void WaylandWindows::surface_enter(wl_surface* surface, wl_output* output) {
  std::lock_guard lock(mutex_);
  for (auto& [id, w] : windows_) {
    if (w->surface != surface) continue;
    // A layer surface stays on the output it was made for; an enter that
    // comes late from its former life on another output says nothing.
    if (w->layer) return;
    Output o;
    if (!display_.output_of(output, o)) return;
    const int from = std::max(1, w->output.scale), to = std::max(1, o.scale);
    // Popups keep their owner's scale.
    if (from != to && !w->toplevel) return;
    w->output = o;
    if (from == to) return;
    // A toplevel moved onto an output of another scale takes that scale: the
    // same logical size in the new output's pixels, its frame and title
    // drawn again, and the toolkit told the new size to draw its content.
    wl_surface_set_buffer_scale(w->surface, to);
    if (w->frame.any()) w->frame = frame_sizes(to);
    const int width = logical(w->width, from) * to, height = logical(w->height, from) * to;
    resize(id, width, height);
    if (w->creating) return;  // the size goes to the caller with create()
    WindowEvent e;
    e.type = WindowEvent::Resized;
    e.width = w->width;
    e.height = w->height;
    post(id, e);
    return;
  }
}

void WaylandWindows::set_frame(WaylandWindow& w, bool on) {
  w.frame = on ? frame_sizes(w.output.scale) : FrameSizes{};
  apply_size_hints(w);
}

void WaylandWindows::apply_size_hints(WaylandWindow& w) {
  if (!w.toplevel || w.spec.sizing_frame) return;
  const int scale = std::max(1, w.output.scale);
  const int width = logical(w.surface_width(), scale), height = logical(w.surface_height(), scale);
  xdg_toplevel_set_min_size(w.toplevel, width, height);
  xdg_toplevel_set_max_size(w.toplevel, width, height);
}

void WaylandWindows::decoration_configure(zxdg_toplevel_decoration_v1* decoration, uint32_t mode) {
  std::lock_guard lock(mutex_);
  for (auto& [id, w] : windows_) {
    if (w->decoration != decoration) continue;
    const bool framed = mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE && w->spec.caption &&
                        !w->spec.full_screen;
    if (framed != w->frame.any()) {
      set_frame(*w, framed);
      if (w->shown) commit_content(*w, false);
    }
    return;
  }
}

FrameHit WaylandWindows::frame_at(WindowId window, double x, double y) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w || !w->frame.any()) return {};
  const int scale = std::max(1, w->output.scale);
  return frame_hit(w->frame, w->surface_width(), w->surface_height(), int(x * scale), int(y * scale), scale);
}

void WaylandWindows::frame_offset(WindowId window, int& left, int& top) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  left = w ? w->frame.left : 0;
  top = w ? w->frame.top : 0;
}

void WaylandWindows::frame_button(WindowId window, const FrameHit& hit, wl_seat* seat, uint32_t serial,
                                  bool pressed) {
  std::lock_guard lock(mutex_);
  WaylandWindow* w = find(window);
  if (!w || !w->toplevel) return;
  if (!pressed) {
    // The close button acts when it is let go over it, as a window
    // manager's does; the window hears a close request.
    if (w->close_pressed && hit.part == FramePart::CloseButton) {
      WindowEvent e;
      e.type = WindowEvent::CloseRequest;
      post(window, e);
    }
    w->close_pressed = false;
    return;
  }
  w->close_pressed = hit.part == FramePart::CloseButton;
  if (hit.part == FramePart::TitleBar && seat) xdg_toplevel_move(w->toplevel, seat, serial);
  if (hit.part == FramePart::Edge && seat && w->spec.sizing_frame)
    xdg_toplevel_resize(w->toplevel, seat, serial, hit.edges);
  wl_display_flush(display_.connection());
}

}  // namespace kivo::port::wayland
