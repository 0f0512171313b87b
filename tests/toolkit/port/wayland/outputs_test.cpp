// Outputs that come and go while the line runs: a second output joins the
// monitor list, the line moved there is shown and reserves its strip there,
// and when that output is unplugged the line comes back on the first one
// and keeps drawing. sway cannot remove an output it created, so each test
// runs again in a child of its own beside a private sway (tools/with-sway),
// the unplugging one inside another sway whose window is its output.
#include <linux/input-event-codes.h>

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

  // HEADLESS-1 at scale 2 (960x540 logical) with HEADLESS-2 at scale 1 on
  // its right, seen by a fresh connection.
  bool two_scales() {
    run_command("swaymsg create_output >/dev/null");
    run_command("swaymsg output HEADLESS-1 resolution 1920x1080 position 0 0 scale 2 >/dev/null");
    run_command("swaymsg output HEADLESS-2 resolution 1920x1080 position 960 0 scale 1 >/dev/null");
    return port::use_backend("wayland") && pump_until([&] { return monitors().size() == 2; });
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

// A scale-2 output left of a scale-1 one (a HiDPI laptop beside a monitor):
// one desktop of both, the line takes the scale of the output it is on and
// is crisp there, and a click lands where the toolkit drew.
TEST_F(Outputs, LineMovedBetweenOutputsOfDifferentScalesTakesEachOnesScale) {
  if (!in_own_sway()) return;
  ASSERT_TRUE(two_scales());
  EXPECT_EQ(monitors()[0].bounds, (port::Rect{0, 0, 1920, 1080})) << "960x540 logical at scale 2";
  EXPECT_EQ(monitors()[1].bounds, (port::Rect{1920, 0, 1920, 1080})) << "beside the first, not over it";
  VirtualPointer hand;
  ASSERT_TRUE(hand.ready());

  const port::WindowId line = open(line_spec(2020, 500, 200, 20));
  ASSERT_NE(line, 0u);
  // One-pixel columns: a buffer of the wrong scale would show pairs or lose every other one.
  port::Surface* columns = painted(200, 20, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0x0000FFu; });
  struct Step {
    const char* where;
    int x, y;                  // the line's corner, toolkit coordinates
    int logical_x, logical_y;  // the same corner in the compositor's layout
    int scale;
  };
  const Step steps[] = {{"scale 1 output", 2020, 500, 1060, 500, 1},
                        {"scale 2 output", 100, 200, 50, 100, 2},
                        {"scale 1 output again", 2020, 500, 1060, 500, 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.where);
    windows().move(line, s.x, s.y);
    EXPECT_EQ(windows().client_rect(line), (port::Rect{s.x, s.y, 200, 20}));
    ASSERT_TRUE(paced_frame_shown(line, columns));
    Picture p;
    EXPECT_TRUE(pump_until([&] {
      p = grim(s.logical_x, s.logical_y, 200 / s.scale, 20 / s.scale);
      return p.width == 200 && p.height == 20 && p.at(0, 10) == 0x0000FFu && p.at(1, 10) == 0xFFFFFFu;
    })) << "picture " << p.width << "x" << p.height;
    if (p.width == 200) {
      for (int x = 0; x < 8; ++x) EXPECT_EQ(p.at(x, 10), x % 2 ? 0xFFFFFFu : 0x0000FFu) << "column " << x;
    }

    // A click 15 logical units right of the corner and 5 down: the toolkit
    // sees it that many of the output's pixels into the line.
    events_.clear();
    hand.move_to(s.logical_x + 15, s.logical_y + 5, 960 + 1920, 1080);
    hand.button(BTN_LEFT, true);
    hand.button(BTN_LEFT, false);
    ASSERT_TRUE(pump_until([&] { return !of(line, {port::WindowEvent::ButtonUp}).empty(); }));
    const auto down = of(line, {port::WindowEvent::ButtonDown});
    ASSERT_FALSE(down.empty());
    EXPECT_EQ(down[0].x, 15 * s.scale);
    EXPECT_EQ(down[0].y, 5 * s.scale);
    hand.move_to(960 + 1900, 1000, 960 + 1920, 1080);  // away, so the next step's move is an enter
  }
}

// An ordinary window moved by the compositor onto an output of another
// scale keeps its logical size in that output's pixels and says so.
TEST_F(Outputs, WindowMovedToAnOutputOfAnotherScaleTakesItsScale) {
  if (!in_own_sway()) return;
  ASSERT_TRUE(two_scales());
  port::WindowSpec s = spec(0, 0, 300, 200, "scaled");
  s.sizing_frame = false;  // a fixed size: sway floats it and keeps its size
  const port::WindowId window = open(s);
  ASSERT_NE(window, 0u);
  windows().show(window);
  pump_for(300);
  struct Step {
    const char* output;
    int width, height;
  };
  // Made on the scale-2 output, 300x200 pixels are 150x100 logical.
  for (const Step step : {Step{"HEADLESS-2", 150, 100}, Step{"HEADLESS-1", 300, 200}, Step{"HEADLESS-2", 150, 100}}) {
    SCOPED_TRACE(step.output);
    events_.clear();
    run_command(std::string("swaymsg '[title=\"scaled\"] move container to output ") + step.output + "' >/dev/null");
    EXPECT_TRUE(pump_until([&] {
      const auto sized = of(window, {port::WindowEvent::Resized});
      return !sized.empty() && sized.back().width == step.width && sized.back().height == step.height;
    }));
    EXPECT_EQ(windows().client_rect(window).width, step.width);
    EXPECT_EQ(windows().client_rect(window).height, step.height);
  }
}

}  // namespace
}  // namespace kivo::test
