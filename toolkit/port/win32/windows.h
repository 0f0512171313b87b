// Top-level windows on the Windows API: one window class, a window procedure
// that turns messages into WindowEvents, and the queue those events wait in
// until Display::dispatch_one delivers them (so the toolkit never sees an
// event in the middle of one of its own calls). Main thread, except present(),
// which the frame clock's thread may call.
#pragma once

#include <windows.h>

#include <deque>
#include <map>
#include <utility>

#include "toolkit/port/cursors.h"
#include "toolkit/port/windows.h"

namespace kivo::port::win32 {

// The message a tray icon sends to its window.
constexpr UINT kTrayMessage = WM_APP + 1;

inline HWND to_hwnd(WindowId id) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(id)); }
inline WindowId to_id(HWND hwnd) { return static_cast<WindowId>(reinterpret_cast<uintptr_t>(hwnd)); }

// An icon from pixels 0x00RRGGBB (0 transparent), at most 256 x 256; the
// caller destroys it.
HICON make_pixel_icon(const uint32_t* pixels, int width, int height);

class Win32Windows : public Windows {
 public:
  Win32Windows();
  ~Win32Windows() override;

  WindowId create(const WindowSpec& spec) override;
  void destroy(WindowId window) override;
  void set_title(WindowId window, const std::string& utf8_title) override;
  void move(WindowId window, int x, int y) override;
  void resize(WindowId window, int width, int height) override;
  void show(WindowId window) override;
  void hide(WindowId window) override;
  void minimise(WindowId window) override;
  void restore(WindowId window) override;
  void raise(WindowId window) override;
  void activate(WindowId window) override;
  void set_layer(WindowId window, WindowLayer layer) override;
  Rect outer_rect(WindowId window) override;
  Rect client_rect(WindowId window) override;
  void capture_pointer(WindowId window) override;
  void release_pointer() override;
  void present(WindowId window, const Surface& surface, int src_x, int src_y, int width, int height, int dst_x,
               int dst_y, bool wait) override;
  bool present_on_vblank(WindowId window, const Surface& surface, int src_x, int src_y, int width, int height,
                         int dst_x, int dst_y) override;
  void set_icon(WindowId window, const uint32_t* pixels, int width, int height) override;

  // The event queue that dispatch_one drains.
  bool has_queued() const { return !queue_.empty(); }
  bool deliver_one();

  // The pointer shape shown over our windows (Cursors service).
  void set_pointer_shape(PointerShape shape);

  // True if the window is one of ours.
  bool ours(HWND hwnd) const { return windows_.count(hwnd) != 0; }

 private:
  struct Win {
    WindowEventHandler handler = nullptr;
    void* user = nullptr;
    DWORD style = 0, ex_style = 0;
    bool minimised = false;
    HICON icon = nullptr;
  };
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void queue(HWND hwnd, const WindowEvent& event) { queue_.emplace_back(hwnd, event); }
  void queue_mouse(HWND hwnd, WindowEvent::Type type, int button, LPARAM lparam);
  void queue_key(HWND hwnd, bool down, WPARAM wparam);

  ATOM class_ = 0;
  std::map<HWND, Win> windows_;
  std::deque<std::pair<HWND, WindowEvent>> queue_;
  wchar_t high_surrogate_ = 0;
  HCURSOR cursor_ = nullptr;
};

}  // namespace kivo::port::win32
