// The wayland backend: the line as a layer surface on a Wayland compositor
// that offers layer-shell (KDE, the wlroots compositors, COSMIC, Hyprland).
//
// What it implements: windows (layer surfaces, xdg_toplevel with server-side
// decorations), shm surfaces, monitors with frame-callback pacing, the work
// area and reserved strips, pointer, keyboard, cursors and the clipboard. Tray,
// synthetic input and the other programs' windows answer "not available".
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/port/backend_list.h"
#include "toolkit/port/clock.h"
#include "toolkit/port/defaults.h"
#include "toolkit/port/wayland/clipboard.h"
#include "toolkit/port/wayland/clock.h"
#include "toolkit/port/wayland/cursors.h"
#include "toolkit/port/wayland/desktop.h"
#include "toolkit/port/wayland/display.h"
#include "toolkit/port/wayland/monitors.h"
#include "toolkit/port/wayland/seat.h"
#include "toolkit/port/wayland/windows.h"

namespace kivo::port::wayland {
namespace {

class WaylandBackend : public CommonBackend {
 public:
  explicit WaylandBackend(std::unique_ptr<WaylandDisplay> display) {
    WaylandDisplay& d = *display;
    display_ = std::move(display);
    auto clock = std::make_unique<WaylandClock>(d);
    WaylandClock& c = *clock;
    clock_ = std::move(clock);
    auto windows = std::make_unique<WaylandWindows>(d);
    WaylandWindows& w = *windows;
    w.set_time_source([](void* clock) { return static_cast<Clock*>(clock)->now_us(); }, clock_.get());
    c.set_frames_resumed([&w] { return w.take_resumed(); });
    windows_ = std::move(windows);
    seat_ = std::make_unique<WaylandSeat>(d, w);
    w.set_grab_source(
        d.globals().seat, [](void* seat) { return static_cast<WaylandSeat*>(seat)->last_serial(); },
        [](void* seat) { return static_cast<WaylandSeat*>(seat)->active_window(); }, seat_.get());
    cursors_ = std::make_unique<WaylandCursors>(*seat_);
    clipboard_ = std::make_unique<WaylandClipboard>(d, *seat_, w);
    monitors_ = std::make_unique<WaylandMonitors>(d, w);
    desktop_ = std::make_unique<WaylandDesktop>(d, w, *seat_);
    fill_defaults();
    w.set_fonts(&system_fonts());
  }
  ~WaylandBackend() override {
    // Services go before the connection they use; the timers read it.
    static_cast<WaylandClock&>(*clock_).stop_all();
    clipboard_.reset();
    desktop_.reset();
    monitors_.reset();
    cursors_.reset();
    seat_.reset();
    windows_.reset();
  }
  const char* name() const override { return "wayland"; }
  Capabilities capabilities() const override {
    Capabilities caps;
    caps.real_display = true;
    caps.vertical_blank = true;   // frame callbacks of the presented surface
    caps.scan_line = false;
    caps.tray = false;
    caps.work_area_reservation = true;
    caps.foreign_windows = false;
    caps.window_system_sizes = true;
    caps.synthetic_input = false;
    caps.shared_memory = true;
    return caps;
  }

 private:
  std::unique_ptr<WaylandSeat> seat_;
};

bool probe() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name) return false;
  wl_display* connection = wl_display_connect(nullptr);
  if (!connection) {
    std::fprintf(stderr, "kivo: the Wayland display \"%s\" does not answer, trying the next backend\n", name);
    return false;
  }
  bool layer_shell = false;
  {
    WaylandDisplay display(connection);  // takes the connection
    layer_shell = display.usable();
  }
  if (!layer_shell)
    std::fprintf(stderr, "kivo: the Wayland compositor offers no layer-shell, trying the next backend\n");
  return layer_shell;
}

std::unique_ptr<Backend> create() {
  wl_display* connection = wl_display_connect(nullptr);
  if (!connection) return nullptr;
  auto display = std::make_unique<WaylandDisplay>(connection);
  if (!display->usable()) return nullptr;
  return std::make_unique<WaylandBackend>(std::move(display));
}

}  // namespace
}  // namespace kivo::port::wayland

namespace kivo::port {

const BackendEntry& wayland_backend_entry() {
  static const BackendEntry entry{"wayland", wayland::probe, wayland::create};
  return entry;
}

}  // namespace kivo::port
