// Outputs that come and go while the line runs: a second output joins the
// monitor list, the line moved there is shown and reserves its strip there,
// and when that output is unplugged the line comes back on the first one
// and keeps drawing. sway cannot remove an output it created, so each test
// runs again in a child of its own beside a private sway (tools/with-sway),
// the unplugging one inside another sway whose window is its output.
#include "wayland_fixture.h"

namespace kivo::test {
namespace {

class Outputs : public WaylandTest {
 protected:
  std::vector<port::MonitorInfo> monitors() { return backend().monitors().list(); }

  // The line's frames, paced by the compositor, as the frame clock sends them.
  bool paced_frame_shown(port::WindowId line, port::Surface* frame) {
    for (int i = 0; i < 10; ++i) {
      pump_for(5);
      if (windows().present_on_vblank(line, *frame, 0, 0, frame->width, frame->height, 0, 0) &&
          backend().monitors().wait_vblank(0))
        return true;
    }
    return false;
  }
};

TEST_F(Outputs, DockedLineMovesToASecondOutputAndComesBackWhenThatOneIsUnplugged) {
  if (!in_own_sway(true)) return;
  ASSERT_TRUE(pump_until([&] { return monitors().size() == 1; }));
  const port::Rect first = monitors()[0].bounds;
  const port::WindowId line = open(line_spec(first.x, first.y + first.height - 40, first.width, 40));
  ASSERT_NE(line, 0u);
  port::Surface* red = painted(first.width, 40, [](int, int) { return 0xFF0000u; });
  windows().present(line, *red, 0, 0, first.width, 40, 0, 0, false);
  ASSERT_TRUE(backend().desktop().reserve_strip(line, port::Edge::Bottom, 40, first.x, first.x + first.width));
  ASSERT_TRUE(pump_until([&] { return usable_area_of("WL-1").height == first.height - 40; }));

  // A second output is plugged in (a window of the outer compositor, which
  // then shares its screen between both).
  run_command("swaymsg create_output >/dev/null");
  ASSERT_TRUE(pump_until([&] {
    const auto list = monitors();
    return list.size() == 2 && list[1].name == "WL-2" && list[0].bounds.width == list[1].bounds.width;
  })) << "monitors: " << monitors().size();
  pump_for(300);  // the outer compositor's tiling settles
  const port::Rect one = monitors()[0].bounds, two = monitors()[1].bounds;
  EXPECT_GT(monitors()[1].refresh_hz, 0);
  EXPECT_TRUE(monitors()[0].primary);
  EXPECT_FALSE(monitors()[1].primary);
  EXPECT_EQ(two.x, one.x + one.width) << "the new output is placed beside the first";

  // The line is put on its bottom edge: its strip goes with it.
  windows().resize(line, two.width, 40);
  windows().move(line, two.x, two.y + two.height - 40);
  EXPECT_EQ(windows().client_rect(line), (port::Rect{two.x, two.y + two.height - 40, two.width, 40}));
  EXPECT_TRUE(pump_until([&] { return usable_area_of("WL-2") == port::Rect{two.x, two.y, two.width, two.height - 40}; }))
      << "output 2 usable height " << usable_area_of("WL-2").height;
  EXPECT_TRUE(pump_until([&] { return usable_area_of("WL-1") == one; }))
      << "output 1 usable height " << usable_area_of("WL-1").height;
  port::Surface* green = painted(two.width, 40, [](int, int) { return 0x00FF00u; });
  EXPECT_TRUE(paced_frame_shown(line, green)) << "frame callbacks come from the new surface";
  EXPECT_TRUE(pump_until([&] {
    return grim(two.x + 10, two.y + two.height - 20, 1, 1).pixels == std::vector<uint32_t>{0x00FF00u};
  })) << "the line shows on the second output";

  // The second output is unplugged: the line comes back on the first
  // output's bottom edge, reserves its strip there and keeps drawing.
  const char* outer = std::getenv("KIVO_OUTER_SWAYSOCK");
  ASSERT_NE(outer, nullptr);
  run_command("SWAYSOCK='" + std::string(outer) + "' swaymsg '[title=\"wlroots - WL-2\"] kill' >/dev/null");
  ASSERT_TRUE(pump_until([&] { return monitors().size() == 1; }));
  const port::Rect left = monitors()[0].bounds;
  EXPECT_TRUE(pump_until([&] {
    const port::Rect r = windows().client_rect(line);
    return r.y == left.y + left.height - 40 && r.x >= left.x && r.x < left.x + left.width;
  })) << "line at " << windows().client_rect(line).x << "," << windows().client_rect(line).y;
  EXPECT_TRUE(pump_until([&] { return usable_area_of("WL-1").height == left.height - 40; }))
      << "output 1 usable height " << usable_area_of("WL-1").height;
  port::Surface* blue = painted(two.width, 40, [](int, int) { return 0x0000FFu; });
  EXPECT_TRUE(paced_frame_shown(line, blue));
  EXPECT_TRUE(pump_until([&] {
    return grim(left.x + left.width / 2, left.y + left.height - 20, 1, 1).pixels == std::vector<uint32_t>{0x0000FFu};
  }));
}

TEST_F(Outputs, FloatingLineMovedAcrossOutputsKeepsItsPlaceOnEach) {
  if (!in_own_sway()) return;
  run_command("swaymsg create_output >/dev/null");
  run_command("swaymsg output HEADLESS-2 resolution 1280x720 position 1920 0 >/dev/null");
  ASSERT_TRUE(pump_until([&] { return monitors().size() == 2; }));
  const port::WindowId line = open(line_spec(100, 500, 300, 20));
  ASSERT_NE(line, 0u);
  port::Surface* red = painted(300, 20, [](int, int) { return 0xFF0000u; });
  windows().present(line, *red, 0, 0, 300, 20, 0, 0, false);
  ASSERT_TRUE(pump_until([&] { return grim(110, 505, 1, 1).pixels == std::vector<uint32_t>{0xFF0000u}; }));
  // Corners on the second output, back on the first, then the second again.
  struct Corner {
    int x, y;
  };
  const Corner steps[] = {{2000, 300}, {50, 900}, {2900, 600}};
  for (const Corner& to : steps) {
    SCOPED_TRACE(std::to_string(to.x) + "," + std::to_string(to.y));
    windows().move(line, to.x, to.y);
    EXPECT_EQ(windows().client_rect(line), (port::Rect{to.x, to.y, 300, 20}));
    EXPECT_TRUE(pump_until([&] { return grim(to.x + 10, to.y + 5, 1, 1).pixels == std::vector<uint32_t>{0xFF0000u}; }));
  }
}

}  // namespace
}  // namespace kivo::test
