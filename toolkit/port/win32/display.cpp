#include "toolkit/port/win32/display.h"

#include <vector>

namespace kivo::port::win32 {
namespace {

int32_t rgb_of(int index) {
  const COLORREF c = GetSysColor(index);
  return int32_t(GetRValue(c)) << 16 | int32_t(GetGValue(c)) << 8 | GetBValue(c);
}

}  // namespace

int Win32Display::screen_width() { return GetSystemMetrics(SM_CXSCREEN); }
int Win32Display::screen_height() { return GetSystemMetrics(SM_CYSCREEN); }

int Win32Display::depth() {
  HDC dc = GetDC(nullptr);
  const int bits = dc ? GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) : 32;
  if (dc) ReleaseDC(nullptr, dc);
  return bits;
}

FrameMetrics Win32Display::frame_metrics() {
  FrameMetrics m;
  m.border = GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
  m.caption = GetSystemMetrics(SM_CYCAPTION);
  return m;
}

SystemColours Win32Display::system_colours() {
  SystemColours c;
  c.button_face = rgb_of(COLOR_BTNFACE);
  c.button_shadow = rgb_of(COLOR_BTNSHADOW);
  c.button_text = rgb_of(COLOR_BTNTEXT);
  c.grey_text = rgb_of(COLOR_GRAYTEXT);
  return c;
}

bool Win32Display::has_pending() {
  MSG msg;
  return windows_.has_queued() || PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

Win32Display::Win32Display(Win32Windows& windows) : windows_(windows), thread_id_(GetCurrentThreadId()) {}

void Win32Display::wake() {
  // An empty thread message: the wait ends, dispatching it does nothing.
  PostThreadMessageW(DWORD(thread_id_), WM_NULL, 0, 0);
}

bool Win32Display::wait_pending(int timeout_ms) {
  if (has_pending()) return true;
  if (timeout_ms <= 0) return false;
  MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(timeout_ms), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  return has_pending();
}

bool Win32Display::dispatch_one() {
  if (windows_.deliver_one()) return true;
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    // Nothing of ours posts WM_QUIT; another program asking us to end is a
    // close request to every window, which the windows' own messages carry.
    return true;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  windows_.deliver_one();
  return true;
}

void Win32Display::flush() { GdiFlush(); }

bool Win32Display::capture_screen(int x, int y, int width, int height, uint32_t* pixels, int stride) {
  if (!pixels || width <= 0 || height <= 0 || stride < width) return false;
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (bitmap && memory) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    ok = BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY);
    GdiFlush();
    SelectObject(memory, old);
    if (ok) {
      // Only the part that lies on the screen is copied.
      const int sw = screen_width(), sh = screen_height();
      const auto* from = static_cast<const uint32_t*>(bits);
      for (int row = 0; row < height; ++row) {
        if (y + row < 0 || y + row >= sh) continue;
        for (int col = 0; col < width; ++col)
          if (x + col >= 0 && x + col < sw) pixels[size_t(row) * stride + col] = from[size_t(row) * width + col] & 0xFFFFFFu;
      }
    }
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace kivo::port::win32
