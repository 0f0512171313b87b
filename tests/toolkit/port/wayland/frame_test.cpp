// The toolkit's own window frame where the compositor draws no decorations
// (KIVO_WAYLAND_DECORATIONS=client leaves sway's unused): the title bar on
// the screen, the client area's coordinates, a drag on the title bar, the
// close button, a drag on an edge; popups get no frame.
#include <linux/input-event-codes.h>

#include <cstdlib>

#include "wayland_fixture.h"

namespace kivo::test {
namespace {

using port::WindowEvent;

constexpr uint32_t kClient = 0x2080C0;
constexpr uint32_t kFrame = 0x303846;
constexpr uint32_t kClose = 0xC83C32;
constexpr int kBorder = 4, kTitleBar = 28;  // the frame's sides at scale 1

class ClientFrame : public WaylandTest {
 protected:
  void SetUp() override {
    setenv("KIVO_WAYLAND_DECORATIONS", "client", 1);
    WaylandTest::SetUp();
  }
  void TearDown() override {
    WaylandTest::TearDown();
    unsetenv("KIVO_WAYLAND_DECORATIONS");
  }
  // The window's rectangle in sway's tree (its geometry: frame included).
  static port::Rect sway_rect(const std::string& title) {
    std::string json = run_command("swaymsg -r -t get_tree");
    std::erase_if(json, [](char c) { return c == ' ' || c == '\n'; });
    const size_t at = json.find("\"name\":\"" + title + "\"");
    if (at == std::string::npos) return {};
    const size_t rect = json.rfind(",\"rect\":{", at);
    int x = 0, y = 0, w = 0, h = 0;
    if (rect == std::string::npos ||
        std::sscanf(json.c_str() + rect, ",\"rect\":{\"x\":%d,\"y\":%d,\"width\":%d,\"height\":%d", &x, &y, &w,
                    &h) != 4)
      return {};
    return {x, y, w, h};
  }
  // Presses at one point, moves to another in steps and lets go.
  void drag(VirtualPointer& hand, int x0, int y0, int x1, int y1) {
    hand.move_to(x0, y0, 1920, 1080);
    pump_for(100);
    hand.button(BTN_LEFT, true);
    pump_for(100);
    for (int step = 1; step <= 10; ++step) {
      hand.move_to(x0 + (x1 - x0) * step / 10, y0 + (y1 - y0) * step / 10, 1920, 1080);
      pump_for(30);
    }
    hand.button(BTN_LEFT, false);
    pump_for(200);
  }
  void click(VirtualPointer& hand, int x, int y) {
    hand.move_to(x, y, 1920, 1080);
    pump_for(100);
    hand.button(BTN_LEFT, true);
    hand.button(BTN_LEFT, false);
  }
};

TEST_F(ClientFrame, TitleBarShowsMovesTheWindowAndItsButtonCloses) {
  auto s = spec(0, 0, 400, 300, "kivo-framed");
  s.sizing_frame = false;  // a fixed size: sway floats the window
  const port::WindowId w = open(s);
  ASSERT_NE(w, 0u);
  // The client area keeps its size; the frame lies outside it.
  EXPECT_EQ(windows().client_rect(w).width, 400);
  EXPECT_EQ(windows().client_rect(w).height, 300);
  EXPECT_EQ(windows().outer_rect(w).width, 400 + 2 * kBorder);
  EXPECT_EQ(windows().outer_rect(w).height, 300 + kTitleBar + kBorder);
  windows().present(w, *painted(400, 300, [](int, int) { return kClient; }), 0, 0, 400, 300, 0, 0, false);
  port::Rect r;
  ASSERT_TRUE(pump_until([&] { return (r = sway_rect("kivo-framed")).width > 0; }));
  EXPECT_EQ(r.width, 400 + 2 * kBorder) << "the window geometry holds the frame";
  EXPECT_EQ(r.height, 300 + kTitleBar + kBorder);

  // On the screen: the title bar with white title text at its left, the red
  // close button at its right, the client's pixels inside the border.
  ASSERT_TRUE(pump_until([&] { return grim(r.x + kBorder + 5, r.y + kTitleBar + 5, 1, 1).pixels ==
                                      std::vector<uint32_t>{kClient}; }));
  const Picture bar = grim(r.x, r.y, r.width, kTitleBar);
  ASSERT_EQ(bar.width, r.width);
  EXPECT_EQ(bar.at(r.width / 2, 1), kFrame);
  EXPECT_EQ(bar.at(r.width - 2 * kBorder - 5, kTitleBar / 2), kClose);
  int white = 0;
  for (int y = 0; y < kTitleBar; ++y)
    for (int x = 0; x < r.width / 2; ++x) white += bar.at(x, y) == 0xFFFFFF;
  EXPECT_GT(white, 20) << "no title text in the title bar";
  EXPECT_EQ(grim(r.x + 1, r.y + r.height - 2, 1, 1).pixels, std::vector<uint32_t>{kFrame});

  // A click in the client area arrives in client coordinates.
  VirtualPointer hand;
  ASSERT_TRUE(hand.ready());
  click(hand, r.x + kBorder + 50, r.y + kTitleBar + 60);
  ASSERT_TRUE(pump_until([&] { return !of(w, {WindowEvent::ButtonDown}).empty(); }));
  EXPECT_EQ(of(w, {WindowEvent::ButtonDown}).front().x, 50);
  EXPECT_EQ(of(w, {WindowEvent::ButtonDown}).front().y, 60);

  // A popup lands at its offset from the client area, not from the frame.
  const port::Rect at = windows().client_rect(w);
  auto ps = spec(at.x + 100, at.y + 100, 60, 40, "");
  ps.popup = true;
  ps.caption = false;
  ps.owner = w;
  const port::WindowId popup = open(ps);
  ASSERT_NE(popup, 0u);
  windows().present(popup, *painted(60, 40, [](int, int) { return 0xCC0000u; }), 0, 0, 60, 40, 0, 0, false);
  const int px = r.x + kBorder + 100, py = r.y + kTitleBar + 100;
  EXPECT_TRUE(pump_until([&] { return grim(px, py, 1, 1).pixels == std::vector<uint32_t>{0xCC0000u}; }));
  EXPECT_EQ(grim(px - 1, py, 1, 1).pixels, std::vector<uint32_t>{kClient});
  EXPECT_EQ(grim(px, py - 1, 1, 1).pixels, std::vector<uint32_t>{kClient});
  close_window(popup);
  pump_for(100);

  // A drag on the title bar moves the window; the window hears nothing of it.
  events_.clear();
  drag(hand, r.x + 100, r.y + kTitleBar / 2, r.x + 250, r.y + kTitleBar / 2 + 100);
  port::Rect moved;
  EXPECT_TRUE(pump_until([&] {
    moved = sway_rect("kivo-framed");
    return moved.x == r.x + 150 && moved.y == r.y + 100;
  })) << "at " << moved.x << "," << moved.y << " from " << r.x << "," << r.y;
  EXPECT_TRUE(of(w, {WindowEvent::ButtonDown, WindowEvent::ButtonUp, WindowEvent::PointerMove}).empty());

  // The close button asks the window to close, as the compositor's does.
  click(hand, moved.x + moved.width - 2 * kBorder - 5, moved.y + kTitleBar / 2);
  EXPECT_TRUE(pump_until([&] { return !of(w, {WindowEvent::CloseRequest}).empty(); }));
  EXPECT_TRUE(of(w, {WindowEvent::ButtonDown, WindowEvent::ButtonUp}).empty());
}

TEST_F(ClientFrame, TheCompositorsSizeHoldsTheFrameEdgesResizeAndPopupsHaveNone) {
  const port::WindowId w = open(spec(0, 0, 400, 300, "kivo-framed-tiled"));
  ASSERT_NE(w, 0u);
  // Tiled: sway gives the window the whole workspace, frame included.
  const port::Rect area = sway_usable_area();
  EXPECT_EQ(windows().client_rect(w).width, area.width - 2 * kBorder);
  EXPECT_EQ(windows().client_rect(w).height, area.height - kTitleBar - kBorder);
  pump_for(200);
  EXPECT_TRUE(of(w, {WindowEvent::Resized}).empty()) << "the size came with the window, not after it";

  // A popup of it has no frame.
  auto ps = spec(50, 50, 120, 80, "popup");
  ps.popup = true;
  ps.caption = false;
  ps.owner = w;
  const port::WindowId popup = open(ps);
  ASSERT_NE(popup, 0u);
  EXPECT_EQ(windows().outer_rect(popup).width, windows().client_rect(popup).width);
  EXPECT_EQ(windows().outer_rect(popup).height, windows().client_rect(popup).height);
  close_window(popup);

  // Floating, the window's bottom right corner dragged by (-100, -50)
  // resizes it by as much.
  run_command("swaymsg '[title=\"kivo-framed-tiled\"]' floating enable, resize set 600 400 >/dev/null");
  ASSERT_TRUE(pump_until([&] { return windows().client_rect(w).width == 600 - 2 * kBorder; }));
  windows().present(w, *painted(592, 368, [](int, int) { return kClient; }), 0, 0, 592, 368, 0, 0, false);
  port::Rect r;
  ASSERT_TRUE(pump_until([&] { return (r = sway_rect("kivo-framed-tiled")).width == 600; }));
  VirtualPointer hand;
  ASSERT_TRUE(hand.ready());
  events_.clear();
  drag(hand, r.x + r.width - 2, r.y + r.height - 2, r.x + r.width - 102, r.y + r.height - 52);
  EXPECT_TRUE(pump_until([&] {
    const auto sizes = of(w, {WindowEvent::Resized});
    return !sizes.empty() && sizes.back().width == 500 - 2 * kBorder && sizes.back().height == 350 - kTitleBar - kBorder;
  })) << "client " << windows().client_rect(w).width << "x" << windows().client_rect(w).height;
}

}  // namespace
}  // namespace kivo::test
