// Monitors from EnumDisplayMonitors with the refresh rate of each one's
// current mode. The vertical blank comes from the desktop compositor: with
// composition on, DwmFlush returns after the compositor's next pass, which
// runs at the vertical blank, and DwmGetCompositionTimingInfo gives the last
// blank's time and the refresh period. Without composition (or where
// DwmFlush does not really wait, as under Wine) the three calls answer "not
// available" and the frame clock paces by time.
#include <windows.h>
#include <dwmapi.h>

#include <atomic>

#include "toolkit/port/os_time.h"
#include "toolkit/port/win32/backend_services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

BOOL CALLBACK add_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM user) {
  auto* list = reinterpret_cast<std::vector<MonitorInfo>*>(user);
  MONITORINFOEXW mi{};
  mi.cbSize = sizeof mi;
  if (!GetMonitorInfoW(monitor, &mi)) return TRUE;
  MonitorInfo info;
  info.name = narrow(mi.szDevice);
  info.bounds = {mi.rcMonitor.left, mi.rcMonitor.top, mi.rcMonitor.right - mi.rcMonitor.left,
                 mi.rcMonitor.bottom - mi.rcMonitor.top};
  info.primary = mi.dwFlags & MONITORINFOF_PRIMARY;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  info.refresh_hz = 0;
  if (EnumDisplaySettingsW(mi.szDevice, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1)
    info.refresh_hz = mode.dmDisplayFrequency;
  info.visible_lines = info.bounds.height;
  if (info.primary) list->insert(list->begin(), info);
  else list->push_back(info);
  return TRUE;
}

class Win32Monitors : public Monitors {
 public:
  explicit Win32Monitors(Clock& clock) : clock_(clock) {}

  std::vector<MonitorInfo> list() override {
    std::vector<MonitorInfo> monitors;
    EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) {
      MonitorInfo info;
      info.name = "screen";
      info.bounds = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      info.refresh_hz = 60;
      info.visible_lines = info.bounds.height;
      info.primary = true;
      monitors.push_back(info);
    }
    return monitors;
  }

  bool wait_vblank(int) override {
    if (!compositor_waits()) return false;
    return SUCCEEDED(DwmFlush());
  }

  bool vblank_timing(int, VblankTiming& timing) override {
    if (!compositor_waits()) return false;
    DWM_TIMING_INFO info{};
    info.cbSize = sizeof info;
    if (FAILED(DwmGetCompositionTimingInfo(nullptr, &info)) || info.qpcRefreshPeriod == 0) return false;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const auto to_us = [&](uint64_t qpc) { return int64_t(qpc / frequency.QuadPart * 1000000 + qpc % frequency.QuadPart * 1000000 / frequency.QuadPart); };
    // The counter's time on the clock's scale: both run on the performance counter.
    const int64_t offset = clock_.now_us() - os_monotonic_ns() / 1000;
    timing.last_vblank_us = to_us(info.qpcVBlank) + offset;
    timing.period_us = to_us(info.qpcRefreshPeriod);
    return timing.period_us > 0;
  }

  int scan_line(int index) override {
    VblankTiming timing;
    if (!vblank_timing(index, timing)) return -1;
    const auto monitors = list();
    const int visible = index >= 0 && size_t(index) < monitors.size() ? monitors[size_t(index)].visible_lines : 0;
    const int total = visible + visible / 25;  // 4 % blanking when the mode does not say
    const int64_t since = clock_.now_us() - timing.last_vblank_us;
    return int((since % timing.period_us) * total / timing.period_us);
  }

 private:
  // Composition is on and DwmFlush really waits for a pass: three calls in a
  // row must take at least two refresh periods' worth of time (checked once).
  bool compositor_waits() {
    int known = waits_.load(std::memory_order_acquire);
    if (known >= 0) return known == 1;
    BOOL composed = FALSE;
    bool ok = SUCCEEDED(DwmIsCompositionEnabled(&composed)) && composed;
    if (ok) {
      const int64_t start = os_monotonic_ns();
      for (int i = 0; i < 3 && ok; ++i) ok = SUCCEEDED(DwmFlush());
      ok = ok && os_monotonic_ns() - start >= 2 * 4000000;  // faster than 250 Hz: not waiting
    }
    waits_.store(ok ? 1 : 0, std::memory_order_release);
    return ok;
  }

  Clock& clock_;
  std::atomic<int> waits_{-1};
};

}  // namespace

std::unique_ptr<Monitors> make_monitors(Clock& clock) { return std::make_unique<Win32Monitors>(clock); }

}  // namespace kivo::port::win32
