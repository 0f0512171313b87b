#include "toolkit/port/win32/windows.h"

#include <dwmapi.h>
#include <shellapi.h>
#include <windowsx.h>

#include <vector>

#include "toolkit/port/win32/keys.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

constexpr wchar_t kClassName[] = L"kivo window";

unsigned modifiers_now() {
  unsigned m = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) m |= kShift;
  if (GetKeyState(VK_CONTROL) & 0x8000) m |= kCtrl;
  if (GetKeyState(VK_MENU) & 0x8000) m |= kAlt;
  return m;
}

// The icon for pixels 0x00RRGGBB, 0 transparent.
HICON make_icon(const uint32_t* pixels, int width, int height) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = width;
  header.bV5Height = -height;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!colour) return nullptr;
  auto* out = static_cast<uint32_t*>(bits);
  for (size_t i = 0; i < size_t(width) * height; ++i) out[i] = pixels[i] ? (pixels[i] | 0xFF000000u) : 0;
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(colour);
  return icon;
}

}  // namespace

HICON make_pixel_icon(const uint32_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0 || width > 256 || height > 256) return nullptr;
  return make_icon(pixels, width, height);
}

Win32Windows::Win32Windows() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = LoadIconW(wc.hInstance, L"ICON1");
  wc.hCursor = nullptr;  // set on WM_SETCURSOR
  wc.lpszClassName = kClassName;
  class_ = RegisterClassExW(&wc);
  cursor_ = LoadCursorW(nullptr, IDC_ARROW);
}

Win32Windows::~Win32Windows() {
  while (!windows_.empty()) destroy(to_id(windows_.begin()->first));
  if (class_) UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
}

WindowId Win32Windows::create(const WindowSpec& spec) {
  if (!class_) return 0;
  DWORD style = WS_CLIPCHILDREN, ex = 0;
  if (spec.popup || spec.full_screen) {
    style |= WS_POPUP;
    ex |= WS_EX_TOOLWINDOW;
  } else if (spec.caption) {
    style |= WS_CAPTION | WS_SYSMENU;
    if (spec.minimise_box) style |= WS_MINIMIZEBOX;
    if (spec.maximise_box) style |= WS_MAXIMIZEBOX;
    if (spec.sizing_frame) style |= WS_THICKFRAME;
  } else {
    style |= WS_POPUP;
    if (spec.sizing_frame) style |= WS_THICKFRAME;
  }
  if (spec.tool_window) ex |= WS_EX_TOOLWINDOW;
  if (spec.accept_drops) ex |= WS_EX_ACCEPTFILES;
  if (kept_on_top(spec.layer) || spec.popup) ex |= WS_EX_TOPMOST;
  RECT r{0, 0, spec.width, spec.height};
  AdjustWindowRectEx(&r, style, FALSE, ex);
  int x = spec.x, y = spec.y, w = r.right - r.left, h = r.bottom - r.top;
  if (spec.full_screen) {
    x = 0;
    y = 0;
    w = GetSystemMetrics(SM_CXSCREEN);
    h = GetSystemMetrics(SM_CYSCREEN);
  }
  const std::wstring title = widen(spec.title);
  HWND hwnd = CreateWindowExW(ex, kClassName, title.c_str(), style, x, y, w, h, to_hwnd(spec.owner), nullptr,
                              GetModuleHandleW(nullptr), this);
  if (!hwnd) return 0;
  Win& win = windows_[hwnd];
  win.handler = spec.handler;
  win.user = spec.user;
  win.style = style;
  win.ex_style = ex;
  ShowWindow(hwnd, spec.popup ? SW_SHOWNOACTIVATE : SW_SHOW);
  if (spec.layer == WindowLayer::OnDesktop)
    SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  UpdateWindow(hwnd);
  return to_id(hwnd);
}

void Win32Windows::destroy(WindowId window) {
  HWND hwnd = to_hwnd(window);
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  const HICON icon = it->second.icon;
  windows_.erase(it);
  DestroyWindow(hwnd);
  if (icon) DestroyIcon(icon);
  // Events still waiting for the window would reach a handler that is gone.
  std::erase_if(queue_, [hwnd](const auto& entry) { return entry.first == hwnd; });
}

void Win32Windows::set_title(WindowId window, const std::string& utf8_title) {
  SetWindowTextW(to_hwnd(window), widen(utf8_title).c_str());
}

void Win32Windows::move(WindowId window, int x, int y) {
  HWND hwnd = to_hwnd(window);
  SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Win32Windows::resize(WindowId window, int width, int height) {
  HWND hwnd = to_hwnd(window);
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE, DWORD(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
  SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Windows::show(WindowId window) { ShowWindow(to_hwnd(window), SW_SHOWNA); }
void Win32Windows::hide(WindowId window) { ShowWindow(to_hwnd(window), SW_HIDE); }
void Win32Windows::minimise(WindowId window) { ShowWindow(to_hwnd(window), SW_MINIMIZE); }
void Win32Windows::restore(WindowId window) { ShowWindow(to_hwnd(window), SW_RESTORE); }

void Win32Windows::raise(WindowId window) {
  HWND hwnd = to_hwnd(window);
  const bool topmost = GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST;
  SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32Windows::activate(WindowId window) {
  HWND hwnd = to_hwnd(window);
  SetForegroundWindow(hwnd);
  SetActiveWindow(hwnd);
  SetFocus(hwnd);
}

void Win32Windows::set_layer(WindowId window, WindowLayer layer) {
  HWND after = kept_on_top(layer) ? HWND_TOPMOST : layer == WindowLayer::OnDesktop ? HWND_BOTTOM : HWND_NOTOPMOST;
  SetWindowPos(to_hwnd(window), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

Rect Win32Windows::outer_rect(WindowId window) {
  RECT r{};
  if (!GetWindowRect(to_hwnd(window), &r)) return {};
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Rect Win32Windows::client_rect(WindowId window) {
  HWND hwnd = to_hwnd(window);
  RECT r{};
  if (!GetClientRect(hwnd, &r)) return {};
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return {origin.x, origin.y, r.right - r.left, r.bottom - r.top};
}

void Win32Windows::capture_pointer(WindowId window) {
  HWND hwnd = to_hwnd(window);
  SetCapture(hwnd);
  SetFocus(hwnd);
}

void Win32Windows::release_pointer() { ReleaseCapture(); }

void Win32Windows::present(WindowId window, const Surface& surface, int src_x, int src_y, int width, int height,
                           int dst_x, int dst_y, bool wait) {
  if (!surface.pixels || width <= 0 || height <= 0) return;
  HWND hwnd = to_hwnd(window);
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  if (surface.backend_data) {
    // A DIB section of ours: a plain blit from a memory device context.
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, reinterpret_cast<HBITMAP>(surface.backend_data));
    BitBlt(dc, dst_x, dst_y, width, height, memory, src_x, src_y, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  } else {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = surface.stride;
    info.bmiHeader.biHeight = -surface.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Top-down: the scan lines are counted from the top, the source y from the bottom.
    SetDIBitsToDevice(dc, dst_x, dst_y, DWORD(width), DWORD(height), src_x, surface.height - src_y - height, 0,
                      UINT(surface.height), surface.pixels, &info, DIB_RGB_COLORS);
  }
  if (wait) GdiFlush();
  ReleaseDC(hwnd, dc);
}

bool Win32Windows::present_on_vblank(WindowId window, const Surface& surface, int src_x, int src_y, int width,
                                     int height, int dst_x, int dst_y) {
  // With desktop composition every GDI drawing reaches the screen in the
  // compositor's next pass, at a vertical blank: the picture never tears.
  // Without it GDI cannot time a presentation.
  BOOL composed = FALSE;
  if (FAILED(DwmIsCompositionEnabled(&composed)) || !composed) return false;
  present(window, surface, src_x, src_y, width, height, dst_x, dst_y, true);
  return true;
}

void Win32Windows::set_icon(WindowId window, const uint32_t* pixels, int width, int height) {
  HWND hwnd = to_hwnd(window);
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  HICON icon = make_pixel_icon(pixels, width, height);
  if (!icon) return;
  SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  if (it->second.icon) DestroyIcon(it->second.icon);
  it->second.icon = icon;
}

bool Win32Windows::deliver_one() {
  if (queue_.empty()) return false;
  auto [hwnd, event] = std::move(queue_.front());
  queue_.pop_front();
  auto it = windows_.find(hwnd);
  if (it != windows_.end() && it->second.handler) it->second.handler(it->second.user, to_id(hwnd), event);
  return true;
}

void Win32Windows::set_pointer_shape(PointerShape shape) {
  const wchar_t* id = IDC_ARROW;
  switch (shape) {
    case PointerShape::Arrow: id = IDC_ARROW; break;
    case PointerShape::Hand: id = IDC_HAND; break;
    case PointerShape::IBeam: id = IDC_IBEAM; break;
    case PointerShape::Wait: id = IDC_WAIT; break;
    case PointerShape::Cross: id = IDC_CROSS; break;
    case PointerShape::SizeHorizontal: id = IDC_SIZEWE; break;
    case PointerShape::SizeVertical: id = IDC_SIZENS; break;
  }
  cursor_ = LoadCursorW(nullptr, id);
  POINT p;
  if (GetCursorPos(&p) && ours(GetAncestor(WindowFromPoint(p), GA_ROOT))) SetCursor(cursor_);
}

LRESULT CALLBACK Win32Windows::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Windows*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || !self->ours(hwnd)) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->handle(hwnd, message, wparam, lparam);
}

void Win32Windows::queue_mouse(HWND hwnd, WindowEvent::Type type, int button, LPARAM lparam) {
  WindowEvent e;
  e.type = type;
  e.button = button;
  e.x = GET_X_LPARAM(lparam);
  e.y = GET_Y_LPARAM(lparam);
  e.modifiers = modifiers_now();
  queue(hwnd, e);
}

void Win32Windows::queue_key(HWND hwnd, bool down, WPARAM wparam) {
  WindowEvent e;
  e.type = down ? WindowEvent::KeyDown : WindowEvent::KeyUp;
  e.key = key_of_virtual_key(unsigned(wparam));
  e.modifiers = modifiers_now();
  if (e.key != Key::Unknown) queue(hwnd, e);
}

LRESULT Win32Windows::handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Win& win = windows_[hwnd];
  WindowEvent e;
  switch (message) {
    case WM_CLOSE:
      e.type = WindowEvent::CloseRequest;
      queue(hwnd, e);
      return 0;
    case WM_QUERYENDSESSION:
      e.type = WindowEvent::CloseRequest;
      queue(hwnd, e);
      return TRUE;
    case WM_ERASEBKGND:
      return 1;  // the toolkit paints every pixel itself
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      e.type = WindowEvent::Paint;
      e.x = ps.rcPaint.left;
      e.y = ps.rcPaint.top;
      e.width = ps.rcPaint.right - ps.rcPaint.left;
      e.height = ps.rcPaint.bottom - ps.rcPaint.top;
      if (e.width > 0 && e.height > 0) queue(hwnd, e);
      return 0;
    }
    case WM_SIZE:
      if (wparam == SIZE_MINIMIZED) {
        if (!win.minimised) {
          win.minimised = true;
          e.type = WindowEvent::Minimised;
          queue(hwnd, e);
        }
        return 0;
      }
      win.minimised = false;
      e.type = WindowEvent::Resized;
      e.width = LOWORD(lparam);
      e.height = HIWORD(lparam);
      queue(hwnd, e);
      if (wparam == SIZE_MAXIMIZED) {
        WindowEvent m;
        m.type = WindowEvent::Maximised;
        queue(hwnd, m);
      }
      return 0;
    case WM_MOVE:
      if (!win.minimised) {
        e.type = WindowEvent::Moved;
        queue(hwnd, e);
      }
      return 0;
    case WM_ACTIVATE:
      e.type = LOWORD(wparam) == WA_INACTIVE ? WindowEvent::Deactivated : WindowEvent::Activated;
      queue(hwnd, e);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      e.type = message == WM_SETFOCUS ? WindowEvent::FocusGained : WindowEvent::FocusLost;
      queue(hwnd, e);
      return 0;
    case WM_LBUTTONDOWN: queue_mouse(hwnd, WindowEvent::ButtonDown, 1, lparam); return 0;
    case WM_MBUTTONDOWN: queue_mouse(hwnd, WindowEvent::ButtonDown, 2, lparam); return 0;
    case WM_RBUTTONDOWN: queue_mouse(hwnd, WindowEvent::ButtonDown, 3, lparam); return 0;
    case WM_LBUTTONUP: queue_mouse(hwnd, WindowEvent::ButtonUp, 1, lparam); return 0;
    case WM_MBUTTONUP: queue_mouse(hwnd, WindowEvent::ButtonUp, 2, lparam); return 0;
    case WM_RBUTTONUP: queue_mouse(hwnd, WindowEvent::ButtonUp, 3, lparam); return 0;
    case WM_LBUTTONDBLCLK: queue_mouse(hwnd, WindowEvent::DoubleClick, 1, lparam); return 0;
    case WM_MBUTTONDBLCLK: queue_mouse(hwnd, WindowEvent::DoubleClick, 2, lparam); return 0;
    case WM_RBUTTONDBLCLK: queue_mouse(hwnd, WindowEvent::DoubleClick, 3, lparam); return 0;
    case WM_MOUSEMOVE: queue_mouse(hwnd, WindowEvent::PointerMove, 0, lparam); return 0;
    case WM_MOUSEWHEEL:
      e.type = WindowEvent::Wheel;
      e.wheel_delta = GET_WHEEL_DELTA_WPARAM(wparam);
      e.x = GET_X_LPARAM(lparam);  // screen coordinates
      e.y = GET_Y_LPARAM(lparam);
      e.modifiers = modifiers_now();
      queue(hwnd, e);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT) {
        SetCursor(cursor_);
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      queue_key(hwnd, true, wparam);
      // F10 and Alt would open the (absent) window menu and swallow the next key.
      if (message == WM_SYSKEYDOWN && (wparam == VK_F10 || wparam == VK_MENU)) return 0;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      queue_key(hwnd, false, wparam);
      if (message == WM_SYSKEYUP && (wparam == VK_F10 || wparam == VK_MENU)) return 0;
      break;
    case WM_CHAR:
    case WM_SYSCHAR: {
      const auto unit = wchar_t(wparam);
      if (unit >= 0xD800 && unit < 0xDC00) {
        high_surrogate_ = unit;
        return 0;
      }
      uint32_t character = unit;
      if (unit >= 0xDC00 && unit < 0xE000) {
        if (!high_surrogate_) return 0;
        character = 0x10000 + ((uint32_t(high_surrogate_) - 0xD800) << 10) + (unit - 0xDC00);
      }
      high_surrogate_ = 0;
      if (message == WM_SYSCHAR && character != ' ') {
        e.type = WindowEvent::Character;
        e.character = character;
        e.modifiers = modifiers_now();
        queue(hwnd, e);
        return 0;
      }
      if (message == WM_SYSCHAR) break;
      e.type = WindowEvent::Character;
      e.character = character;
      e.modifiers = modifiers_now();
      queue(hwnd, e);
      return 0;
    }
    case WM_DROPFILES: {
      auto drop = reinterpret_cast<HDROP>(wparam);
      const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
      POINT at{0, 0};
      DragQueryPoint(drop, &at);
      for (UINT i = 0; i < count; ++i) {
        const UINT n = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring name(n + 1, L'\0');
        DragQueryFileW(drop, i, name.data(), n + 1);
        name.resize(n);
        e.files.push_back(with_slashes(narrow(name)));
      }
      DragFinish(drop);
      e.type = WindowEvent::FilesDropped;
      e.x = at.x;
      e.y = at.y;
      if (!e.files.empty()) queue(hwnd, e);
      return 0;
    }
    case kTrayMessage:
      if (LOWORD(lparam) == WM_LBUTTONUP || LOWORD(lparam) == WM_RBUTTONUP) {
        e.type = WindowEvent::TrayClick;
        e.button = LOWORD(lparam) == WM_LBUTTONUP ? 1 : 3;
        queue(hwnd, e);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace kivo::port::win32
