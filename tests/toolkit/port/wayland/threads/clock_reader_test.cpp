// The clock's timer (the frame thread) reads the compositor's socket while
// it sleeps: the entry thread is not woken by the frame thread's callbacks
// and buffer releases, still gets its own input at once, and a line the
// compositor covers makes the timer back off until it is shown again
// (skips without a compositor: run under tools/with-sway).
#include <atomic>
#include <thread>

#include "toolkit/port/wayland/wayland_fixture.h"

namespace kivo::test {
namespace {

using ClockReader = WaylandTest;

// Under ThreadSanitizer every memory access is slowed many times over: this
// build checks the threads' hand-over, not how fast frames and input come.
#if defined(__SANITIZE_THREAD__)
constexpr bool kTimed = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif
#else
constexpr bool kTimed = true;
#endif

// A frame clock in miniature: draws a frame each period while the line is
// shown, and looks a few times a second while it is obscured.
struct MiniFrameClock {
  port::WindowId line = 0;
  port::Surface* surface = nullptr;
  std::atomic<int> ticks{0};
  std::atomic<int> frames{0};
  static int64_t tick(void* user, int64_t now_us) {
    auto& self = *static_cast<MiniFrameClock*>(user);
    self.ticks.fetch_add(1);
    auto& windows = port::backend().windows();
    if (windows.obscured(self.line)) return now_us + 250'000;
    windows.present_on_vblank(self.line, *self.surface, 0, 0, self.surface->width, self.surface->height, 0, 0);
    self.frames.fetch_add(1);
    return now_us + 16'667;
  }
};

// Returns from the entry thread's waits in `ms` milliseconds, each wait as
// long as a second (a main loop with nothing else to do).
int entry_wakeups(int ms) {
  auto& display = port::backend().display();
  int wakeups = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    while (display.dispatch_one()) {
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    display.wait_pending(int(std::min<int64_t>(left, 1000)));
    ++wakeups;
  }
  return wakeups;
}

TEST_F(ClockReader, EntryThreadSleepsThroughTheFramesAndWakesForItsInput) {
  VirtualPointer hand;
  ASSERT_TRUE(hand.ready());
  hand.move_to(960, 10, 1920, 1080);
  MiniFrameClock clock;
  clock.line = open(line_spec(0, 1040, 1920, 40));
  ASSERT_NE(clock.line, 0u);
  clock.surface = painted(1920, 40, [](int x, int) { return uint32_t(x) * 0x010101u; });
  pump_for(100);
  const int timer = backend().clock().start_scheduled(backend().clock().now_us(), &MiniFrameClock::tick, &clock);
  ASSERT_NE(timer, 0);
  const int frames_before = clock.frames.load();
  const int wakeups = entry_wakeups(1000);
  const int frames = clock.frames.load() - frames_before;
  if (kTimed) {
    EXPECT_GE(frames, 30) << "the line is drawn at the refresh rate meanwhile";
    EXPECT_LE(wakeups, 5) << "the entry thread woke for the frame thread's events";
  } else {
    EXPECT_GT(frames, 0);
  }
  // The entry thread's own input still comes at once while the timer reads.
  events_.clear();
  std::thread user([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    hand.move_to(200, 1060, 1920, 1080);
  });
  const auto asked = std::chrono::steady_clock::now();
  bool entered = false;
  auto& display = backend().display();
  while (!entered && std::chrono::steady_clock::now() - asked < std::chrono::seconds(5)) {
    display.wait_pending(1000);
    while (display.dispatch_one()) {
    }
    entered = !of(clock.line, {port::WindowEvent::PointerMove}).empty();
  }
  const auto took = std::chrono::steady_clock::now() - asked;
  user.join();
  EXPECT_TRUE(entered);
  if (kTimed) {
    EXPECT_LT(took, std::chrono::milliseconds(300)) << "input waited for a timeout";
  }
  backend().clock().stop_scheduled(timer);
  // Without the timer the entry thread reads the socket itself again.
  events_.clear();
  hand.move_to(300, 1060, 1920, 1080);
  EXPECT_TRUE(pump_until([&] { return !of(clock.line, {port::WindowEvent::PointerMove}).empty(); }, 500));
}

TEST_F(ClockReader, CoveredLineBacksOffAndResumesWhenShownAgain) {
  MiniFrameClock clock;
  clock.line = open(line_spec(0, 1000, 400, 20));
  ASSERT_NE(clock.line, 0u);
  clock.surface = painted(400, 20, [](int, int) { return 0x123456u; });
  const int timer = backend().clock().start_scheduled(backend().clock().now_us(), &MiniFrameClock::tick, &clock);
  ASSERT_NE(timer, 0);
  pump_for(200);
  EXPECT_FALSE(windows().obscured(clock.line));
  // A full-screen window covers the top layer: no frame callbacks come.
  auto cover_spec = spec(0, 0, 1920, 1080, "cover");
  cover_spec.full_screen = true;
  const port::WindowId cover = open(cover_spec);
  ASSERT_NE(cover, 0u);
  port::Surface* green = painted(1920, 1080, [](int, int) { return 0x00FF00u; });
  windows().present(cover, *green, 0, 0, 1920, 1080, 0, 0, false);
  ASSERT_TRUE(pump_until([&] { return grim(10, 1005, 1, 1).pixels == std::vector<uint32_t>{0x00FF00u}; }));
  pump_for(500);  // the clock notices
  const int ticks_before = clock.ticks.load();
  pump_for(2000);
  const int covered_ticks = clock.ticks.load() - ticks_before;
  EXPECT_LE(covered_ticks, 2 * 5) << "the clock kept waking at the refresh rate while covered";
  EXPECT_GE(covered_ticks, 2 * 2) << "the clock stopped looking";
  // Uncovered: the compositor's next callback wakes the clock, frames go on.
  const int frames_before = clock.frames.load();
  close_window(cover);
  pump_for(500);
  EXPECT_GE(clock.frames.load() - frames_before, 10) << "frames did not resume";
  EXPECT_FALSE(windows().obscured(clock.line));
  EXPECT_EQ(grim(10, 1005, 1, 1).pixels, std::vector<uint32_t>{0x123456u});
  backend().clock().stop_scheduled(timer);
}

}  // namespace
}  // namespace kivo::test
