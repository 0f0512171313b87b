// The Wayland connection: globals, outputs, the event queue and the readers.
#include "toolkit/port/wayland/display.h"
#include "toolkit/port/wayland/layout.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "presentation-time.h"
#include "wlr-layer-shell-unstable-v1.h"
#include "xdg-decoration-unstable-v1.h"
#include "xdg-output-unstable-v1.h"
#include "xdg-shell.h"

namespace kivo::port::wayland {
namespace {

// KIVO_WAYLAND_DECORATIONS=client leaves the compositor's decorations
// unused, so windows get the toolkit's own frame as where none is offered
// (tests of that frame run on compositors that offer decorations).
bool client_side_frames() {
  const char* choice = std::getenv("KIVO_WAYLAND_DECORATIONS");
  return choice && std::string(choice) == "client";
}

WaylandDisplay& self(void* data) { return *static_cast<WaylandDisplay*>(data); }

void registry_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  self(data).on_global(registry, name, interface, version);
}
void registry_remove(void* data, wl_registry*, uint32_t name) { self(data).on_global_remove(name); }
const wl_registry_listener kRegistry = {registry_global, registry_remove};

void wm_ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBase = {wm_ping};

void presentation_clock(void* data, wp_presentation*, uint32_t clock) { self(data).set_presentation_clock(clock); }
const wp_presentation_listener kPresentation = {presentation_clock};

// wl_output: the mode's size and refresh, the scale, the name. The frame
// thread reads the outputs meanwhile (refresh rates): changes take the lock.
void output_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                     int32_t) {}
void output_mode(void* data, wl_output* o, uint32_t flags, int32_t width, int32_t height, int32_t refresh) {
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  std::lock_guard lock(self(data).outputs_mutex());
  if (Output* out = self(data).output_record(o)) {
    out->mode_width = width;
    out->mode_height = height;
    out->refresh_mhz = refresh;
  }
}
void output_done(void* data, wl_output* o) { self(data).output_described(o); }
void output_scale(void* data, wl_output* o, int32_t factor) {
  std::lock_guard lock(self(data).outputs_mutex());
  if (Output* out = self(data).output_record(o)) out->scale = std::clamp(factor, 1, 8);
}
void output_name(void* data, wl_output* o, const char* name) {
  std::lock_guard lock(self(data).outputs_mutex());
  if (Output* out = self(data).output_record(o)) out->name = name ? name : "";
}
void output_description(void*, wl_output*, const char*) {}
const wl_output_listener kOutput = {output_geometry, output_mode, output_done, output_scale, output_name,
                                    output_description};

// xdg_output: the logical position and size in the compositor's layout.
void xdg_position(void* data, zxdg_output_v1* o, int32_t x, int32_t y) {
  std::lock_guard lock(self(data).outputs_mutex());
  if (Output* out = self(data).output_record(o)) out->logical_x = x, out->logical_y = y;
}
void xdg_size(void* data, zxdg_output_v1* o, int32_t width, int32_t height) {
  std::lock_guard lock(self(data).outputs_mutex());
  if (Output* out = self(data).output_record(o)) out->logical_width = width, out->logical_height = height;
}
void xdg_done(void* data, zxdg_output_v1* o) { self(data).xdg_described(o); }
void xdg_name(void* data, zxdg_output_v1* o, const char* name) {
  std::lock_guard lock(self(data).outputs_mutex());
  if (Output* out = self(data).output_record(o); out && out->name.empty()) out->name = name ? name : "";
}
void xdg_description(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutput = {xdg_position, xdg_size, xdg_done, xdg_name, xdg_description};

// While another thread reads the socket, the entry thread still looks
// itself this often, in case that reader stopped without a word.
constexpr int kLookAnywayMs = 1000;
// A timer's sleep up to this long reads the socket only at its end.
constexpr int kShortSleepMs = 50;

void drain(int fd) {
  uint64_t count = 0;
  if (fd >= 0 && read(fd, &count, sizeof count) < 0) count = 0;
}

// Sets the toolkit corners of these outputs: one desktop of all of them,
// however their scales differ.
void place(std::vector<Output>& outputs) {
  std::vector<LogicalOutput> logical;
  for (Output& o : outputs) {
    o.x = o.logical_x * o.scale, o.y = o.logical_y * o.scale;  // the corner when alone
    const Rect b = o.bounds();
    logical.push_back({{o.logical_x, o.logical_y, b.width / o.scale, b.height / o.scale}, o.scale});
  }
  const std::vector<Rect> placed = toolkit_rects(logical);
  for (size_t i = 0; i < outputs.size(); ++i) outputs[i].x = placed[i].x, outputs[i].y = placed[i].y;
}

}  // namespace

Rect Output::bounds() const {
  int width = logical_width, height = logical_height;
  if (width <= 0 || height <= 0) {
    width = std::max(1, mode_width / std::max(1, scale));
    height = std::max(1, mode_height / std::max(1, scale));
  }
  return {x, y, width * scale, height * scale};
}

WaylandDisplay::WaylandDisplay(wl_display* connection) : connection_(connection) {
  wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  idle_queue_ = wl_display_create_queue(connection_);
  timer_fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  registry_ = wl_display_get_registry(connection_);
  wl_registry_add_listener(registry_, &kRegistry, this);
  wl_display_roundtrip(connection_);  // the globals
  wl_display_roundtrip(connection_);  // the outputs' and xdg outputs' first events
  outputs_listed_ = true;
}

WaylandDisplay::~WaylandDisplay() {
  for (Output& o : outputs_) {
    if (o.xdg) zxdg_output_v1_destroy(o.xdg);
    if (o.output) wl_output_destroy(o.output);
  }
  outputs_.clear();
  if (globals_.output_manager) zxdg_output_manager_v1_destroy(globals_.output_manager);
  if (globals_.data_device_manager) wl_data_device_manager_destroy(globals_.data_device_manager);
  if (globals_.presentation) wp_presentation_destroy(globals_.presentation);
  if (globals_.decorations) zxdg_decoration_manager_v1_destroy(globals_.decorations);
  if (globals_.layer_shell) zwlr_layer_shell_v1_destroy(globals_.layer_shell);
  if (globals_.wm_base) xdg_wm_base_destroy(globals_.wm_base);
  if (globals_.seat) wl_seat_destroy(globals_.seat);
  if (globals_.shm) wl_shm_destroy(globals_.shm);
  if (globals_.compositor) wl_compositor_destroy(globals_.compositor);
  if (registry_) wl_registry_destroy(registry_);
  wl_display_flush(connection_);
  if (idle_queue_) wl_event_queue_destroy(idle_queue_);
  wl_display_disconnect(connection_);
  if (wake_fd_ >= 0) close(wake_fd_);
  if (timer_fd_ >= 0) close(timer_fd_);
}

void WaylandDisplay::on_global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto bind = [&](const wl_interface* kind, uint32_t most) {
    return wl_registry_bind(registry, name, kind, std::min(version, most));
  };
  if (!std::strcmp(interface, wl_compositor_interface.name)) {
    globals_.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (!std::strcmp(interface, wl_shm_interface.name)) {
    globals_.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (!std::strcmp(interface, wl_seat_interface.name) && !globals_.seat) {
    globals_.seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
  } else if (!std::strcmp(interface, xdg_wm_base_interface.name)) {
    globals_.wm_base = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
    xdg_wm_base_add_listener(globals_.wm_base, &kWmBase, this);
  } else if (!std::strcmp(interface, zwlr_layer_shell_v1_interface.name)) {
    globals_.layer_shell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4));
    globals_.layer_shell_version = std::min(version, 4u);
  } else if (!std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) && !client_side_frames()) {
    globals_.decorations = static_cast<zxdg_decoration_manager_v1*>(bind(&zxdg_decoration_manager_v1_interface, 1));
  } else if (!std::strcmp(interface, zxdg_output_manager_v1_interface.name)) {
    globals_.output_manager = static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 3));
    std::lock_guard lock(outputs_mutex_);
    for (Output& o : outputs_) bind_xdg_output(o);
  } else if (!std::strcmp(interface, wl_data_device_manager_interface.name)) {
    globals_.data_device_manager = static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
  } else if (!std::strcmp(interface, wp_presentation_interface.name)) {
    globals_.presentation = static_cast<wp_presentation*>(bind(&wp_presentation_interface, 1));
    wp_presentation_add_listener(globals_.presentation, &kPresentation, this);
  } else if (!std::strcmp(interface, wl_output_interface.name)) {
    std::lock_guard lock(outputs_mutex_);
    Output& o = outputs_.emplace_back();
    o.global = name;
    o.output = static_cast<wl_output*>(bind(&wl_output_interface, 4));
    wl_output_add_listener(o.output, &kOutput, this);
    bind_xdg_output(o);
    outputs_changed_.store(true);
  }
}

void WaylandDisplay::bind_xdg_output(Output& o) {
  if (o.xdg || !globals_.output_manager) return;
  o.xdg = zxdg_output_manager_v1_get_xdg_output(globals_.output_manager, o.output);
  zxdg_output_v1_add_listener(o.xdg, &kXdgOutput, this);
}

void WaylandDisplay::on_global_remove(uint32_t name) {
  std::lock_guard lock(outputs_mutex_);
  for (auto it = outputs_.begin(); it != outputs_.end(); ++it) {
    if (it->global != name) continue;
    std::fprintf(stderr, "kivo: output %s was removed\n", it->name.c_str());
    if (it->xdg) zxdg_output_v1_destroy(it->xdg);
    if (it->output) {
      if (wl_output_get_version(it->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(it->output);
      else
        wl_output_destroy(it->output);
    }
    outputs_.erase(it);
    outputs_changed_.store(true);
    return;
  }
}

void WaylandDisplay::xdg_described(zxdg_output_v1* output) {
  wl_output* described = nullptr;
  {
    std::lock_guard lock(outputs_mutex_);
    if (Output* o = output_record(output)) described = o->output;
  }
  if (described) output_described(described);
}

void WaylandDisplay::output_described(wl_output* output) {
  std::lock_guard lock(outputs_mutex_);
  Output* o = output_record(output);
  if (!o) return;
  // With xdg-output the place in the layout may come after the first
  // "done" of the wl_output: the output counts once it is known.
  if (o->xdg && o->logical_width <= 0) return;
  if (!o->ready && outputs_listed_) {
    std::vector<Output> all{*o};
    for (const Output& other : outputs_)
      if (other.ready) all.push_back(other);
    place(all);
    const Rect b = all.front().bounds();
    std::fprintf(stderr, "kivo: output %s was added at %d,%d %dx%d\n", o->name.c_str(), b.x, b.y, b.width, b.height);
  }
  o->ready = true;
  outputs_changed_.store(true);
}

Output* WaylandDisplay::output_record(wl_output* output) {
  for (Output& o : outputs_)
    if (o.output == output) return &o;
  return nullptr;
}

Output* WaylandDisplay::output_record(zxdg_output_v1* output) {
  for (Output& o : outputs_)
    if (o.xdg == output) return &o;
  return nullptr;
}

bool WaylandDisplay::usable() const {
  return globals_.compositor && globals_.shm && globals_.wm_base && globals_.layer_shell;
}

std::vector<Output> WaylandDisplay::outputs() {
  std::lock_guard lock(outputs_mutex_);
  std::vector<Output> ready;
  for (const Output& o : outputs_)
    if (o.ready) ready.push_back(o);
  place(ready);
  return ready;
}

bool WaylandDisplay::output_of(wl_output* output, Output& out) {
  const std::vector<Output> all = outputs();
  if (all.empty()) return false;
  out = all.front();
  for (const Output& o : all)
    if (o.output == output) out = o;
  return true;
}

bool WaylandDisplay::output_or_other(uint32_t global, uint32_t avoid, Output& out) {
  const std::vector<Output> all = outputs();
  if (all.empty()) return false;
  for (const Output& o : all)
    if (o.global == global) return out = o, true;
  out = all.front();
  for (const Output& o : all)
    if (o.global != avoid) return out = o, true;
  return true;
}

void WaylandDisplay::run_deferred() {
  // A deferred piece of work may dispatch (a round trip) and defer more.
  for (int i = 0; i < 64 && !deferred_.empty(); ++i) {
    std::function<void()> work = std::move(deferred_.front());
    deferred_.pop_front();
    work();
  }
  if (outputs_listed_ && outputs_changed_.exchange(false) && on_outputs_changed_) on_outputs_changed_();
}

int WaylandDisplay::screen_width() {
  int right = 0;
  for (const Output& o : outputs()) right = std::max(right, o.bounds().x + o.bounds().width);
  return right > 0 ? right : 1920;
}

int WaylandDisplay::screen_height() {
  int bottom = 0;
  for (const Output& o : outputs()) bottom = std::max(bottom, o.bounds().y + o.bounds().height);
  return bottom > 0 ? bottom : 1080;
}

void WaylandDisplay::post(WindowId window, const WindowEvent& event) { events_.emplace_back(window, event); }

bool WaylandDisplay::has_pending() {
  if (events_.empty()) wl_display_dispatch_pending(connection_);
  run_deferred();
  return !events_.empty();
}

void WaylandDisplay::read_default(int timeout_ms) {
  if (before_flush_) before_flush_();
  if (sleeping_readers_.load() > 0) {
    // A timer thread reads the socket and wakes us for our own events.
    wl_display_dispatch_pending(connection_);
    wl_display_flush(connection_);
    pollfd fds[2] = {{wake_fd_, POLLIN, 0}, {timer_fd_, POLLIN, 0}};
    if (poll(fds, 2, std::clamp(timeout_ms, 0, kLookAnywayMs)) > 0) {
      if (fds[0].revents & POLLIN) drain(wake_fd_);
      if (fds[1].revents & POLLIN) timer_ready();
    }
    wl_display_dispatch_pending(connection_);
    return;
  }
  while (wl_display_prepare_read(connection_) != 0) wl_display_dispatch_pending(connection_);
  wl_display_flush(connection_);
  pollfd fds[3] = {{wl_display_get_fd(connection_), POLLIN, 0}, {wake_fd_, POLLIN, 0}, {timer_fd_, POLLIN, 0}};
  const int ready = poll(fds, 3, std::max(0, timeout_ms));
  if (ready > 0 && (fds[0].revents & POLLIN)) {
    wl_display_read_events(connection_);
  } else {
    wl_display_cancel_read(connection_);
  }
  if (ready > 0 && (fds[1].revents & POLLIN)) drain(wake_fd_);
  if (ready > 0 && (fds[2].revents & POLLIN)) timer_ready();
  wl_display_dispatch_pending(connection_);
}

void WaylandDisplay::arm_timer(int first_ms, int interval_ms) {
  if (timer_fd_ < 0) return;
  itimerspec spec{};
  auto set = [](timespec& t, int ms) {
    t.tv_sec = ms / 1000;
    t.tv_nsec = long(ms % 1000) * 1'000'000;
  };
  set(spec.it_value, std::max(0, first_ms));
  set(spec.it_interval, std::max(0, interval_ms));
  timerfd_settime(timer_fd_, 0, &spec, nullptr);
}

void WaylandDisplay::timer_ready() {
  uint64_t expirations = 0;
  if (read(timer_fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0) return;
  if (timer_fire_) timer_fire_(expirations);
}

bool WaylandDisplay::wait_pending(int timeout_ms) {
  if (has_pending()) return true;
  read_default(timeout_ms);
  run_deferred();
  return !events_.empty();
}

void WaylandDisplay::wake() {
  const uint64_t one = 1;
  if (wake_fd_ >= 0 && write(wake_fd_, &one, sizeof one) < 0) {
    // The counter is full only if nobody read it for ages: a wake waits anyway.
  }
}

bool WaylandDisplay::dispatch_one() {
  if (events_.empty()) read_default(0);
  run_deferred();
  if (events_.empty()) return false;
  auto [window, event] = std::move(events_.front());
  events_.pop_front();
  if (deliver_) deliver_(window, event);
  return true;
}

void WaylandDisplay::flush() {
  if (before_flush_) before_flush_();
  wl_display_flush(connection_);
}

void WaylandDisplay::roundtrip() { wl_display_roundtrip(connection_); }

void WaylandDisplay::sleep_reading(int timeout_ms, int wake_fd) {
  timeout_ms = std::max(0, timeout_ms);
  sleeping_readers_.fetch_add(1);
  wl_display_flush(connection_);
  pollfd fds[2] = {{wl_display_get_fd(connection_), POLLIN, 0}, {wake_fd, POLLIN, 0}};
  // A sleep of a frame period or so does not watch the socket: what came
  // meanwhile (the frame's callback and buffer release, input) is read at
  // its end, so the frame thread wakes once a frame, not once per event.
  // A longer sleep (the line stands or is covered) wakes for any event.
  if (timeout_ms <= kShortSleepMs) {
    if (poll(&fds[1], 1, timeout_ms) > 0) drain(wake_fd);
    timeout_ms = 0;
  }
  bool broken = wl_display_prepare_read_queue(connection_, idle_queue_) != 0;
  if (!broken) {
    const int ready = poll(fds, 2, timeout_ms);
    if (ready > 0 && fds[0].revents) {
      broken = wl_display_read_events(connection_) != 0;
    } else {
      wl_display_cancel_read(connection_);
    }
  }
  sleeping_readers_.fetch_sub(1);
  if (broken) {
    // The connection failed: sleep without it rather than spin on it.
    fds[1].revents = 0;
    poll(&fds[1], 1, timeout_ms);
  }
  if (fds[1].revents & POLLIN) drain(wake_fd);
  // Events for the entry thread were read: wake it.
  if (wl_display_prepare_read(connection_) != 0) {
    wake();
  } else {
    wl_display_cancel_read(connection_);
  }
}

bool WaylandDisplay::read_queue(wl_event_queue* queue, int timeout_ms) {
  if (wl_display_dispatch_queue_pending(connection_, queue) > 0) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeout_ms));
  bool dispatched = false;
  for (;;) {
    if (wl_display_prepare_read_queue(connection_, queue) != 0) {
      dispatched = wl_display_dispatch_queue_pending(connection_, queue) > 0;
      break;
    }
    wl_display_flush(connection_);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The bytes of our events cannot be read by the entry thread meanwhile:
    // libwayland reads only once every thread that announced a read has
    // read or cancelled, so they wake this poll too.
    pollfd fd{wl_display_get_fd(connection_), POLLIN, 0};
    const int ready = poll(&fd, 1, int(std::max<int64_t>(0, left.count())));
    if (ready > 0 && (fd.revents & POLLIN))
      wl_display_read_events(connection_);
    else
      wl_display_cancel_read(connection_);
    if (wl_display_dispatch_queue_pending(connection_, queue) > 0) {
      dispatched = true;
      break;
    }
    if (ready <= 0 || std::chrono::steady_clock::now() >= deadline) break;
  }
  return dispatched;
}

}  // namespace kivo::port::wayland
