// The frame thread and the entry thread share one connection: each reads
// the socket for its own queue, and neither may sleep on events the other
// one read (skips without a compositor: run under tools/with-sway).
#include <atomic>
#include <thread>

#include "toolkit/port/wayland/wayland_fixture.h"

namespace kivo::test {
namespace {

using WaylandThreads = WaylandTest;

TEST_F(WaylandThreads, FrameCallbacksArriveWhileTheEntryThreadReadsInput) {
  VirtualPointer hand;
  ASSERT_TRUE(hand.ready());
  const port::WindowId line = open(line_spec(0, 1040, 1920, 40));
  ASSERT_NE(line, 0u);
  port::Surface* s = painted(1920, 40, [](int x, int) { return uint32_t(x) * 0x010101u; });
  constexpr int kFrames = 60;
  std::atomic<bool> done{false};
  std::atomic<int> blanks{0};
  std::thread frame_thread([&] {
    for (int i = 0; i < kFrames; ++i) {
      port::backend().windows().present_on_vblank(line, *s, 0, 0, 1920, 40, 0, 0);
      // A late compositor (a busy machine) gets a few more waits.
      bool answered = port::backend().monitors().wait_vblank(0);
      for (int again = 0; !answered && again < 5; ++again) answered = port::backend().monitors().wait_vblank(0);
      if (answered) blanks.fetch_add(1);
    }
    done.store(true);
  });
  // The entry thread dispatches its events meanwhile, with pointer motion
  // over the line so that it has input to read.
  int step = 0;
  while (!done.load()) {
    hand.move_to(100 + (step++ % 50) * 10, 1050, 1920, 1080);
    pump_for(5);
  }
  frame_thread.join();
  EXPECT_GE(blanks.load(), kFrames * 3 / 4) << "frame callbacks read by the entry thread still wake the frame thread";
  EXPECT_FALSE(of(line, {port::WindowEvent::PointerMove}).empty());
}

}  // namespace
}  // namespace kivo::test
