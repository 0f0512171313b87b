// The win32 backend's window-system services on a real (Wine) desktop:
// windows get their exact client size, presented pixels reach the screen,
// input arrives as toolkit events, the work area can be set and read back.
#include <windows.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clipboard.h"
#include "toolkit/port/clock.h"
#include "toolkit/port/desktop.h"
#include "toolkit/port/display.h"
#include "toolkit/port/monitors.h"
#include "toolkit/port/surfaces.h"
#include "toolkit/port/windows.h"

namespace {

using namespace kivo::port;

class Win32Windows : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(use_backend("win32")) << "the win32 backend must start (Wine needs DISPLAY)"; }
  void TearDown() override {
    for (WindowId w : windows_) backend().windows().destroy(w);
  }

  WindowId open(int x, int y, int width, int height, bool caption) {
    WindowSpec spec;
    spec.x = x;
    spec.y = y;
    spec.width = width;
    spec.height = height;
    spec.title = "kivo test \xC3\xA4";
    spec.caption = caption;
    spec.sizing_frame = caption;
    spec.handler = [](void* user, WindowId window, const WindowEvent& e) {
      static_cast<Win32Windows*>(user)->events_.push_back({window, e});
    };
    spec.user = this;
    const WindowId w = backend().windows().create(spec);
    if (w) windows_.push_back(w);
    return w;
  }

  // Dispatches window messages until `done` holds or two seconds passed.
  template <class Done>
  bool pump_until(Done done) {
    Display& display = backend().display();
    Clock& clock = backend().clock();
    const int64_t end = clock.now_ms() + 2000;
    while (!done()) {
      if (clock.now_ms() > end) return false;
      if (!display.dispatch_one()) display.wait_pending(10);
    }
    return true;
  }

  // Whether an event of the type arrived (and, with `matches`, one it accepts).
  bool has_event(WindowEvent::Type type, WindowEvent* found = nullptr,
                 bool (*matches)(const WindowEvent&) = nullptr) {
    for (auto& [w, e] : events_)
      if (e.type == type && (!matches || matches(e))) {
        if (found) *found = e;
        return true;
      }
    return false;
  }

  struct Seen {
    WindowId window;
    WindowEvent event;
  };
  std::vector<Seen> events_;
  std::vector<WindowId> windows_;
};

TEST_F(Win32Windows, ClientAreaHasTheAskedSizeAndFramesSitOutside) {
  const WindowId framed = open(100, 100, 300, 120, true);
  const WindowId bare = open(100, 300, 250, 40, false);
  ASSERT_NE(framed, 0u);
  ASSERT_NE(bare, 0u);
  pump_until([] { return false; });  // let the window system settle
  const Rect client = backend().windows().client_rect(framed);
  EXPECT_EQ(client.width, 300);
  EXPECT_EQ(client.height, 120);
  const Rect outer = backend().windows().outer_rect(framed);
  EXPECT_GT(outer.height, client.height) << "the caption is outside the client area";
  EXPECT_EQ(backend().windows().outer_rect(bare), backend().windows().client_rect(bare)) << "no frame at all";
  EXPECT_EQ(backend().windows().outer_rect(bare), (Rect{100, 300, 250, 40}));

  backend().windows().resize(bare, 400, 30);
  EXPECT_TRUE(pump_until([&] {
    return has_event(WindowEvent::Resized, nullptr, [](const WindowEvent& e) { return e.width == 400 && e.height == 30; });
  }));
}

TEST_F(Win32Windows, PresentedPixelsReachTheScreen) {
  const WindowId w = open(200, 200, 64, 32, false);
  ASSERT_NE(w, 0u);
  Surface* surface = backend().surfaces().create(64, 32);
  ASSERT_NE(surface, nullptr);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) surface->pixels[y * surface->stride + x] = x < 32 ? 0x00FF0000u : 0x000000FFu;
  bool seen = pump_until([&] {
    backend().windows().present(w, *surface, 0, 0, 64, 32, 0, 0, true);
    std::vector<uint32_t> screen(64 * 32, 0x123456);
    if (!backend().display().capture_screen(200, 200, 64, 32, screen.data(), 64)) return false;
    return screen[5 * 64 + 5] == 0xFF0000u && screen[5 * 64 + 60] == 0x0000FFu;
  });
  EXPECT_TRUE(seen) << "red on the left, blue on the right";
  backend().surfaces().destroy(surface);
}

TEST_F(Win32Windows, InputArrivesAsToolkitEvents) {
  const WindowId w = open(300, 300, 200, 100, false);
  ASSERT_NE(w, 0u);
  pump_until([] { return false; });
  backend().windows().activate(w);
  HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(w));
  // Messages as the window system sends them for a right click and keys.
  PostMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 30));
  PostMessageW(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(20, 30));
  PostMessageW(hwnd, WM_KEYDOWN, VK_F2, 0);
  PostMessageW(hwnd, WM_CHAR, 0xD83D, 0);  // a character beyond the BMP as two halves
  PostMessageW(hwnd, WM_CHAR, 0xDE00, 0);
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(pump_until([&] { return has_event(WindowEvent::CloseRequest); }));
  WindowEvent e;
  ASSERT_TRUE(has_event(WindowEvent::ButtonDown, &e));
  EXPECT_EQ(e.button, 3);
  EXPECT_EQ(e.x, 20);
  EXPECT_EQ(e.y, 30);
  ASSERT_TRUE(has_event(WindowEvent::KeyDown, &e));
  EXPECT_EQ(e.key, Key::F2);
  ASSERT_TRUE(has_event(WindowEvent::Character, &e));
  EXPECT_EQ(e.character, 0x1F600u);
  EXPECT_TRUE(IsWindow(hwnd)) << "a close request does not destroy the window";
}

TEST_F(Win32Windows, WorkAreaIsSetAndReadBack) {
  Desktop& desktop = backend().desktop();
  const Rect before = desktop.work_area();
  ASSERT_GT(before.width, 0);
  Rect reduced = before;
  reduced.height -= 50;
  ASSERT_TRUE(desktop.set_work_area(reduced));
  EXPECT_EQ(desktop.work_area(), reduced);
  EXPECT_TRUE(desktop.set_work_area(before));
  EXPECT_EQ(desktop.work_area(), before);
  EXPECT_FALSE(desktop.set_work_area({0, 0, 0, 0})) << "an empty area is refused";
}

TEST_F(Win32Windows, ClipboardAndMonitors) {
  Clipboard& clipboard = backend().clipboard();
  ASSERT_TRUE(clipboard.set_text("Schlagzeile \xE2\x82\xAC"));
  std::string text;
  ASSERT_TRUE(clipboard.get_text(text));
  EXPECT_EQ(text, "Schlagzeile \xE2\x82\xAC");

  const std::vector<MonitorInfo> monitors = backend().monitors().list();
  ASSERT_FALSE(monitors.empty());
  EXPECT_TRUE(monitors[0].primary);
  EXPECT_EQ(monitors[0].bounds.width, backend().display().screen_width());
}

}  // namespace
