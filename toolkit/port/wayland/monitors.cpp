// Outputs as monitors; frame callbacks as the vertical blank.
#include "toolkit/port/wayland/monitors.h"

#include <cmath>

namespace kivo::port::wayland {

std::vector<MonitorInfo> WaylandMonitors::list() {
  std::vector<MonitorInfo> monitors;
  for (const Output& o : display_.outputs()) {
    MonitorInfo m;
    m.name = o.name.empty() ? "wayland-" + std::to_string(o.global) : o.name;
    m.bounds = o.bounds();
    m.refresh_hz = o.refresh_mhz > 0 ? o.refresh_mhz / 1000.0 : 60;
    m.visible_lines = m.bounds.height;
    m.total_lines = 0;
    m.primary = monitors.empty();
    monitors.push_back(m);
  }
  if (monitors.empty()) {
    MonitorInfo m;
    m.name = "wayland";
    m.bounds = {0, 0, display_.screen_width(), display_.screen_height()};
    m.visible_lines = m.bounds.height;
    m.primary = true;
    monitors.push_back(m);
  }
  return monitors;
}

double WaylandMonitors::refresh_hz(int index) {
  const auto outputs = display_.outputs();
  if (index < 0 || index >= int(outputs.size()) || outputs[size_t(index)].refresh_mhz <= 0) return 60;
  return outputs[size_t(index)].refresh_mhz / 1000.0;
}

bool WaylandMonitors::wait_vblank(int index) {
  const int period_ms = int(std::ceil(1000.0 / refresh_hz(index)));
  return windows_.wait_frame(3 * period_ms, period_ms);
}

bool WaylandMonitors::vblank_timing(int index, VblankTiming& timing) {
  // The compositor's own word on when the line's frames reached the screen
  // where it gives it; else the time of the latest frame callback.
  if (windows_.presented_timing(timing)) return true;
  const int64_t last = windows_.last_frame_us();
  if (last <= 0) return false;
  timing.last_vblank_us = last;
  timing.period_us = int64_t(std::llround(1e6 / refresh_hz(index)));
  return true;
}

}  // namespace kivo::port::wayland
