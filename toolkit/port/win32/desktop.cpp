// The Windows desktop: the work area (SPI_GETWORKAREA / SPI_SETWORKAREA), a
// strip reserved by shrinking the work area (the old one is given back on
// release), and the other programs' top-level windows.
#include <windows.h>

#include <map>

#include "toolkit/port/win32/backend_services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

Rect rect_of(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

bool set_area(const Rect& area) {
  RECT r{area.x, area.y, area.x + area.width, area.y + area.height};
  return SystemParametersInfoW(SPI_SETWORKAREA, 0, &r, SPIF_SENDCHANGE) != 0;
}

BOOL CALLBACK add_window(HWND hwnd, LPARAM user) {
  auto* list = reinterpret_cast<std::vector<TopLevelWindow>*>(user);
  TopLevelWindow w;
  w.id = to_id(hwnd);
  w.visible = IsWindowVisible(hwnd);
  w.minimised = IsIconic(hwnd);
  if (!w.visible && !w.minimised) return TRUE;
  wchar_t title[512] = {};
  GetWindowTextW(hwnd, title, int(std::size(title)));
  w.title = narrow(title);
  RECT r{};
  GetWindowRect(hwnd, &r);
  w.rect = rect_of(r);
  w.is_desktop = hwnd == GetShellWindow() || hwnd == GetDesktopWindow();
  wchar_t class_name[64] = {};
  GetClassNameW(hwnd, class_name, int(std::size(class_name)));
  w.is_dock = lstrcmpW(class_name, L"Shell_TrayWnd") == 0 || lstrcmpW(class_name, L"Shell_SecondaryTrayWnd") == 0;
  w.maximised = IsZoomed(hwnd);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi))
    w.full_screen = !w.minimised && r.left <= mi.rcMonitor.left && r.top <= mi.rcMonitor.top &&
                    r.right >= mi.rcMonitor.right && r.bottom >= mi.rcMonitor.bottom;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  w.ours = pid == GetCurrentProcessId();
  list->push_back(std::move(w));
  return TRUE;
}

class Win32Desktop : public Desktop {
 public:
  Rect work_area() override {
    RECT r{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0))
      return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return rect_of(r);
  }

  bool reserve_strip(WindowId window, Edge edge, int thickness, int, int) override {
    if (thickness <= 0) return false;
    auto it = saved_.find(window);
    const Rect before = it != saved_.end() ? it->second : work_area();
    Rect area = before;
    switch (edge) {
      case Edge::Top: area.y += thickness; area.height -= thickness; break;
      case Edge::Bottom: area.height -= thickness; break;
      case Edge::Left: area.x += thickness; area.width -= thickness; break;
      case Edge::Right: area.width -= thickness; break;
    }
    if (area.width <= 0 || area.height <= 0 || !set_area(area)) return false;
    saved_[window] = before;
    return true;
  }

  void release_strip(WindowId window) override {
    auto it = saved_.find(window);
    if (it == saved_.end()) return;
    set_area(it->second);
    saved_.erase(it);
  }

  bool set_work_area(const Rect& area) override { return area.width > 0 && area.height > 0 && set_area(area); }

  std::vector<TopLevelWindow> top_levels() override {
    std::vector<TopLevelWindow> list;
    EnumWindows(add_window, reinterpret_cast<LPARAM>(&list));  // topmost first
    return list;
  }

  bool move_foreign(WindowId window, const Rect& rect) override {
    HWND hwnd = to_hwnd(window);
    return IsWindow(hwnd) && SetWindowPos(hwnd, nullptr, rect.x, rect.y, rect.width, rect.height,
                                          SWP_NOZORDER | SWP_NOACTIVATE);
  }

  WindowId window_at(int x, int y) override {
    HWND hwnd = WindowFromPoint(POINT{x, y});
    return hwnd ? to_id(GetAncestor(hwnd, GA_ROOT)) : 0;
  }

  bool bring_to_front(WindowId window) override {
    HWND hwnd = to_hwnd(window);
    if (!IsWindow(hwnd)) return false;
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return SetForegroundWindow(hwnd) != 0;
  }

  WindowId foreground() override { return to_id(GetForegroundWindow()); }

  bool pointer_position(int& x, int& y) override {
    POINT p;
    if (!GetCursorPos(&p)) return false;
    x = p.x;
    y = p.y;
    return true;
  }

 private:
  std::map<WindowId, Rect> saved_;  // the work area before each window's strip
};

}  // namespace

std::unique_ptr<Desktop> make_desktop() { return std::make_unique<Win32Desktop>(); }

}  // namespace kivo::port::win32
