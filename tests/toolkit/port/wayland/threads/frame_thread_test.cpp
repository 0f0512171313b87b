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

TEST_F(WaylandThreads, AFrameDrawnInPiecesShowsAtItsOwnThreadsFlushOnly) {
  // The frame thread draws a frame in pieces; the entry thread flushes and
  // waits meanwhile (as it does for its own windows): the compositor must
  // not get the frame half drawn, only at the frame thread's flush.
  const port::WindowId line = open(line_spec(0, 900, 300, 20));
  ASSERT_NE(line, 0u);
  port::Surface* red = painted(300, 20, [](int, int) { return 0xFF0000u; });
  port::Surface* blue = painted(300, 20, [](int, int) { return 0x0000FFu; });
  windows().present(line, *red, 0, 0, 300, 20, 0, 0, false);
  ASSERT_TRUE(pump_until([&] { return grim(150, 910, 1, 1).pixels == std::vector<uint32_t>{0xFF0000u}; }));
  std::atomic<bool> drawn{false}, go{false};
  std::thread frame_thread([&] {
    for (int x = 0; x < 300; x += 30) port::backend().windows().present(line, *blue, x, 0, 30, 20, x, 0, false);
    drawn.store(true);
    while (!go.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    port::backend().display().flush();
  });
  while (!drawn.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  pump_for(200);
  const Picture meanwhile = grim(0, 900, 300, 20);
  go.store(true);
  frame_thread.join();
  ASSERT_EQ(meanwhile.width, 300);
  EXPECT_EQ(meanwhile.at(15, 10), 0xFF0000u) << "the entry thread's flush committed the other thread's pieces";
  EXPECT_EQ(meanwhile.at(285, 10), 0xFF0000u);
  EXPECT_TRUE(pump_until([&] {
    const Picture p = grim(0, 900, 300, 20);
    return p.width == 300 && p.at(15, 10) == 0x0000FFu && p.at(285, 10) == 0x0000FFu;
  }));
}

}  // namespace
}  // namespace kivo::test
