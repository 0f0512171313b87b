// Tray icons in the taskbar's notification area (Shell_NotifyIcon). Clicks
// come back to the window as kTrayMessage, which windows.cpp turns into
// TrayClick events.
#include <windows.h>
#include <shellapi.h>

#include <map>

#include "toolkit/port/win32/backend_services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

class Win32Tray : public Tray {
 public:
  ~Win32Tray() override {
    while (!icons_.empty()) remove(icons_.begin()->first);
  }

  bool available() override { return FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr; }

  bool add(WindowId window, const uint32_t* pixels, int width, int height, const std::string& utf8_tip) override {
    if (!available()) return false;
    HICON icon = make_pixel_icon(pixels, width, height);
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = to_hwnd(window);
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_TIP | (icon ? NIF_ICON : 0);
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = icon;
    lstrcpynW(data.szTip, widen(utf8_tip).c_str(), int(std::size(data.szTip)));
    const bool known = icons_.count(window) != 0;
    if (!Shell_NotifyIconW(known ? NIM_MODIFY : NIM_ADD, &data)) {
      if (icon) DestroyIcon(icon);
      return false;
    }
    if (known && icons_[window]) DestroyIcon(icons_[window]);
    icons_[window] = icon;
    return true;
  }

  void remove(WindowId window) override {
    auto it = icons_.find(window);
    if (it == icons_.end()) return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = to_hwnd(window);
    data.uID = 1;
    Shell_NotifyIconW(NIM_DELETE, &data);
    if (it->second) DestroyIcon(it->second);
    icons_.erase(it);
  }

 private:
  std::map<WindowId, HICON> icons_;
};

}  // namespace

std::unique_ptr<Tray> make_tray() { return std::make_unique<Win32Tray>(); }

}  // namespace kivo::port::win32
