// Frame pacing by the compositor's frame callbacks: one callback per drawn
// frame at the output's rate, and a line the compositor does not show
// neither stalls nor spins.
#include "toolkit/port/wayland/windows.h"
#include "wayland_fixture.h"

namespace kivo::test {
namespace {

using FramePacing = WaylandTest;

int64_t now_us() { return port::backend().clock().now_us(); }

TEST_F(FramePacing, EachPresentedFrameGetsItsCallbackAtTheRefreshRate) {
  EXPECT_FALSE(backend().capabilities().scan_line);
  EXPECT_EQ(backend().monitors().scan_line(0), -1);
  const port::WindowId line = open(line_spec(0, 1000, 400, 20));
  ASSERT_NE(line, 0u);
  // The text moves one step per frame: frame n shows a bar at x = n.
  constexpr int kFrames = 30;
  port::Surface* s = backend().surfaces().create(400, 20);
  surfaces_.push_back(s);
  int64_t first = 0, last = 0;
  for (int n = 0; n < kFrames; ++n) {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 400; ++x) s->pixels[size_t(y) * size_t(s->stride) + size_t(x)] = x == n ? 0xFFFFFFu : 0;
    ASSERT_TRUE(windows().present_on_vblank(line, *s, 0, 0, 400, 20, 0, 0));
    // Each frame gets its own callback; on a busy machine the compositor
    // may take longer than one wait, and the callback is still outstanding.
    bool answered = backend().monitors().wait_vblank(0);
    for (int again = 0; !answered && again < 10; ++again) answered = backend().monitors().wait_vblank(0);
    ASSERT_TRUE(answered) << "frame " << n;
    port::VblankTiming t;
    ASSERT_TRUE(backend().monitors().vblank_timing(0, t));
    EXPECT_GT(t.period_us, 0);
    if (n == 0) first = t.last_vblank_us;
    EXPECT_GE(t.last_vblank_us, last) << "frame times run forwards";
    last = t.last_vblank_us;
  }
  // 29 periods of sway's ~60 Hz headless output between the first and the
  // last callback: the callbacks are paced by the compositor, not answered
  // at once.
  const double per_frame_ms = double(last - first) / 1000.0 / (kFrames - 1);
  EXPECT_GT(per_frame_ms, 8.0);
  EXPECT_LT(per_frame_ms, 100.0);
  // The last frame is the one on the screen: the bar at kFrames - 1.
  const Picture p = grim(0, 1000, 400, 20);
  ASSERT_EQ(p.width, 400);
  EXPECT_EQ(p.at(kFrames - 1, 10), 0xFFFFFFu);
  EXPECT_EQ(p.at(kFrames - 2, 10), 0u);
}

TEST_F(FramePacing, PresentationFeedbackTimesTheBlanksOrIsGivenUp) {
  auto* wayland = dynamic_cast<port::wayland::WaylandWindows*>(&windows());
  ASSERT_NE(wayland, nullptr);
  const port::WindowId line = open(line_spec(0, 1000, 400, 20));
  ASSERT_NE(line, 0u);
  port::Surface* s = painted(400, 20, [](int x, int) { return uint32_t(x); });
  for (int n = 0; n < 30; ++n) {
    ASSERT_TRUE(windows().present_on_vblank(line, *s, 0, 0, 400, 20, 0, 0));
    backend().monitors().wait_vblank(0);
  }
  port::VblankTiming presented;
  if (wayland->asks_for_presentation()) {
    // A compositor that presents: the blanks come from its word.
    ASSERT_TRUE(wayland->presented_timing(presented));
    EXPECT_GT(presented.period_us, 2'000);
    EXPECT_LE(presented.last_vblank_us, port::backend().clock().now_us());
  } else {
    // sway 1.7 headless never says "presented": no more feedback is asked
    // for, and the blanks come from the frame callbacks.
    EXPECT_FALSE(wayland->presented_timing(presented));
  }
  port::VblankTiming t;
  ASSERT_TRUE(backend().monitors().vblank_timing(0, t));
  EXPECT_GT(t.period_us, 2'000);
  EXPECT_GT(t.last_vblank_us, port::backend().clock().now_us() - 1'000'000) << "a blank of the last second";
}

TEST_F(FramePacing, CoveredLineNeitherStallsNorSpins) {
  const port::WindowId line = open(line_spec(0, 1000, 400, 20));
  ASSERT_NE(line, 0u);
  port::Surface* s = painted(400, 20, [](int, int) { return 0x123456u; });
  ASSERT_TRUE(windows().present_on_vblank(line, *s, 0, 0, 400, 20, 0, 0));
  ASSERT_TRUE(backend().monitors().wait_vblank(0));
  // A full-screen window covers the top layer: the compositor sends the
  // line no frame callbacks and releases none of its buffers.
  auto cover_spec = spec(0, 0, 1920, 1080, "cover");
  cover_spec.full_screen = true;
  cover_spec.caption = true;
  const port::WindowId cover = open(cover_spec);
  ASSERT_NE(cover, 0u);
  port::Surface* green = painted(1920, 1080, [](int, int) { return 0x00FF00u; });
  windows().present(cover, *green, 0, 0, 1920, 1080, 0, 0, false);
  pump_until([&] { return grim(10, 1005, 1, 1).pixels == std::vector<uint32_t>{0x00FF00u}; });
  ASSERT_EQ(grim(10, 1005, 1, 1).pixels, std::vector<uint32_t>{0x00FF00u}) << "the line is covered";
  const int64_t start = now_us();
  int waits = 0;
  while (now_us() - start < 1'000'000) {
    const int64_t before = now_us();
    // The frame thread's loop: present, then wait for the blank.
    EXPECT_TRUE(windows().present_on_vblank(line, *s, 0, 0, 400, 20, 0, 0));
    const bool blank = backend().monitors().wait_vblank(0);
    const int64_t took = now_us() - before;
    EXPECT_FALSE(blank);
    // Without a callback the wait ends after a few periods, not at once
    // (a spinning loop) and not never (a stalled clock).
    EXPECT_GE(took, 15'000) << "wait " << waits;
    EXPECT_LT(took, 500'000) << "wait " << waits;
    ++waits;
  }
  EXPECT_LE(waits, 60) << "no faster than the refresh while nothing is shown";
  // Uncovered: callbacks come back and the line shows its latest frame.
  close_window(cover);
  pump_for(100);
  bool resumed = false;
  for (int i = 0; i < 20 && !resumed; ++i) {
    windows().present_on_vblank(line, *s, 0, 0, 400, 20, 0, 0);
    resumed = backend().monitors().wait_vblank(0);
  }
  EXPECT_TRUE(resumed);
  EXPECT_EQ(grim(10, 1005, 1, 1).pixels, std::vector<uint32_t>{0x123456u});
}

}  // namespace
}  // namespace kivo::test
