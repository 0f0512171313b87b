// The win32 backend: the Windows desktop through the Windows API (windows,
// GDI, the shell, the common dialogs) with the win32 operating-system
// services. It starts wherever a window station with a desktop answers.
#include "toolkit/port/backend_list.h"
#include "toolkit/port/defaults.h"
#include "toolkit/port/os_services.h"
#include "toolkit/port/win32/backend_services.h"
#include "toolkit/port/win32/display.h"
#include "toolkit/port/win32/windows.h"

namespace kivo::port::win32 {
namespace {

class Win32Backend : public CommonBackend {
 public:
  Win32Backend() {
    clock_ = make_os_clock();
    auto windows = std::make_unique<Win32Windows>();
    Win32Windows& w = *windows;
    display_ = std::make_unique<Win32Display>(w);
    windows_ = std::move(windows);
    surfaces_ = make_surfaces();
    monitors_ = make_monitors(*clock_);
    desktop_ = make_desktop();
    tray_ = make_tray();
    clipboard_ = make_clipboard();
    cursors_ = make_cursors(w);
    synthetic_input_ = make_synthetic_input();
    sound_ = make_sound();
    dialogs_ = make_dialogs();
    fill_defaults();
  }

  const char* name() const override { return "win32"; }

  Capabilities capabilities() const override {
    auto& self = const_cast<Win32Backend&>(*this);
    Capabilities caps;
    caps.real_display = true;
    VblankTiming timing;
    caps.vertical_blank = self.monitors().vblank_timing(0, timing);
    caps.scan_line = caps.vertical_blank;
    caps.tray = self.tray().available();
    caps.work_area_reservation = true;
    caps.foreign_windows = true;
    caps.synthetic_input = true;
    return caps;
  }
};

// A desktop answers when the process has a window station with a desktop window.
bool probe() { return GetDesktopWindow() != nullptr && GetSystemMetrics(SM_CXSCREEN) > 0; }
std::unique_ptr<Backend> create() { return std::make_unique<Win32Backend>(); }

}  // namespace
}  // namespace kivo::port::win32

namespace kivo::port {

const BackendEntry& win32_backend_entry() {
  static const BackendEntry entry{"win32", win32::probe, win32::create};
  return entry;
}

}  // namespace kivo::port
