// Pointer and keyboard on a real compositor: hover by enter and leave,
// clicks and the wheel on the line, ordinary windows as xdg_toplevel.
#include <linux/input-event-codes.h>

#include "wayland_fixture.h"

namespace kivo::test {
namespace {

using port::WindowEvent;
using Input = WaylandTest;

TEST_F(Input, PointerOverTheLineHoversClicksAndScrolls) {
  VirtualPointer hand;
  ASSERT_TRUE(hand.ready()) << "the compositor offers virtual pointers";
  hand.move_to(1900, 10, 1920, 1080);
  const port::WindowId line = open(line_spec(0, 1040, 1920, 40));
  ASSERT_NE(line, 0u);
  EXPECT_FALSE(backend().desktop().pointer_over(line));

  hand.move_to(300, 1050, 1920, 1080);
  EXPECT_TRUE(pump_until([&] { return backend().desktop().pointer_over(line); })) << "enter pauses the line";
  const auto moves = of(line, {WindowEvent::PointerMove});
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().x, 300);
  EXPECT_EQ(moves.back().y, 10);

  struct Click {
    uint32_t code;
    int button;
  };
  for (const Click c : {Click{BTN_LEFT, 1}, Click{BTN_RIGHT, 3}, Click{BTN_MIDDLE, 2}}) {
    SCOPED_TRACE(c.button);
    events_.clear();
    hand.button(c.code, true);
    hand.button(c.code, false);
    ASSERT_TRUE(pump_until([&] { return !of(line, {WindowEvent::ButtonUp}).empty(); }));
    const auto clicks = of(line, {WindowEvent::ButtonDown, WindowEvent::DoubleClick, WindowEvent::ButtonUp});
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].type, WindowEvent::ButtonDown) << "separate buttons are no double click";
    EXPECT_EQ(clicks[0].button, c.button);
    EXPECT_EQ(clicks[0].x, 300);
    EXPECT_EQ(clicks[0].y, 10);
    EXPECT_EQ(clicks[1].button, c.button);
  }
  events_.clear();
  hand.button(BTN_LEFT, true);
  hand.button(BTN_LEFT, false);
  ASSERT_TRUE(pump_until([&] { return of(line, {WindowEvent::ButtonUp}).size() == 1; }));
  hand.button(BTN_LEFT, true);
  hand.button(BTN_LEFT, false);
  ASSERT_TRUE(pump_until([&] { return of(line, {WindowEvent::ButtonUp}).size() == 2; }));
  EXPECT_EQ(of(line, {WindowEvent::DoubleClick}).size(), 1u) << "a quick second press is a double click";

  events_.clear();
  for (const int notches : {-1, 2}) {
    hand.wheel(notches);
  }
  ASSERT_TRUE(pump_until([&] { return of(line, {WindowEvent::Wheel}).size() == 2; }));
  const auto wheel = of(line, {WindowEvent::Wheel});
  EXPECT_EQ(wheel[0].wheel_delta, 120) << "turned away from the user";
  EXPECT_EQ(wheel[1].wheel_delta, -240);
  EXPECT_EQ(wheel[0].x, 300) << "screen coordinates";
  EXPECT_EQ(wheel[0].y, 1050);

  hand.move_to(300, 500, 1920, 1080);
  EXPECT_TRUE(pump_until([&] { return !backend().desktop().pointer_over(line); })) << "leave resumes the line";
}

TEST_F(Input, WindowWithTitleIsAToplevelTheCompositorDecoratesAndCloses) {
  auto s = spec(50, 50, 400, 300, "Settings of kivo test");
  s.sizing_frame = false;
  const port::WindowId w = open(s);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(windows().client_rect(w).width, 400);
  EXPECT_EQ(windows().client_rect(w).height, 300);
  EXPECT_EQ(windows().outer_rect(w).height, 300) << "sway draws the decorations: no frame of ours";
  const std::string tree = run_command("swaymsg -r -t get_tree");
  EXPECT_NE(tree.find("\"name\": \"Settings of kivo test\""), std::string::npos) << "a window sway manages";
  // A fixed size makes sway float the window at its size.
  EXPECT_NE(tree.find("\"type\": \"floating_con\""), std::string::npos);
  run_command("swaymsg '[title=\"Settings of kivo test\"]' kill >/dev/null");
  EXPECT_TRUE(pump_until([&] { return !of(w, {WindowEvent::CloseRequest}).empty(); }));

  // Keys typed into the focused window arrive as keys and characters.
  events_.clear();
  run_command("swaymsg '[title=\"Settings of kivo test\"]' focus >/dev/null");
  pump_until([&] { return !of(w, {WindowEvent::FocusGained}).empty(); }, 1000);
  // wtype's keyboard exists only while it runs: it waits 150 ms for our
  // client to take the new keyboard, and the test dispatches meanwhile.
  run_command("(wtype -s 150 'aZ' >/dev/null 2>&1 &)");
  EXPECT_TRUE(pump_until([&] { return of(w, {WindowEvent::Character}).size() >= 2; }));
  const auto typed = of(w, {WindowEvent::Character});
  ASSERT_GE(typed.size(), 2u);
  EXPECT_EQ(typed[0].character, uint32_t('a'));
  EXPECT_EQ(typed[1].character, uint32_t('Z'));

  // A held key repeats at the compositor's rate (sway: after 600 ms, 25 a
  // second) and stops when it is let go.
  pump_for(300);  // the last key's release
  events_.clear();
  run_command("(wtype -s 150 -P b -s 1200 -p b >/dev/null 2>&1 &)");
  // Up to the release that follows the press.
  EXPECT_TRUE(pump_until(
      [&] {
        const auto keys = of(w, {WindowEvent::Character, WindowEvent::KeyUp});
        return !keys.empty() && keys.front().type == WindowEvent::Character && keys.back().type == WindowEvent::KeyUp;
      },
      4000));
  const size_t held = of(w, {WindowEvent::Character}).size();
  pump_for(300);
  const auto repeated = of(w, {WindowEvent::Character});
  EXPECT_EQ(repeated.size(), held) << "the key went on repeating after it was let go";
  EXPECT_GE(held, 1u + 5u) << "one press and its repeats over 600 ms at 25 a second";
  EXPECT_LE(held, 1u + 30u);
  for (const auto& e : repeated) EXPECT_EQ(e.character, uint32_t('b'));
}

}  // namespace
}  // namespace kivo::test

namespace kivo::test {
namespace {

using Popups = WaylandTest;

TEST_F(Popups, PopupOpensBesideItsWindowTakesClicksAndClosesOnAClickElsewhere) {
  VirtualPointer hand;
  ASSERT_TRUE(hand.ready());
  auto s = spec(0, 0, 400, 300, "popup owner");
  s.sizing_frame = false;
  const port::WindowId owner = open(s);
  ASSERT_NE(owner, 0u);
  // The compositor places the window; the test puts it at (100, 100).
  run_command("swaymsg '[title=\"popup owner\"]' move position 100 100 >/dev/null");
  pump_for(100);
  struct Case {
    bool owned;
    const char* what;
  };
  for (const Case c : {Case{true, "owned"}, Case{false, "on the window the user clicked"}}) {
    SCOPED_TRACE(c.what);
    hand.move_to(150, 150, 1920, 1080);
    hand.button(BTN_LEFT, true);
    hand.button(BTN_LEFT, false);
    ASSERT_TRUE(pump_until([&] { return !of(owner, {port::WindowEvent::ButtonUp}).empty(); }));
    // The toolkit places a drop-down from the owner's rectangle as the
    // backend reports it; the compositor keeps the offset.
    const port::Rect at = windows().client_rect(owner);
    auto ps = spec(at.x + 50, at.y + 60, 120, 80, "");
    ps.popup = true;
    ps.caption = false;
    ps.tool_window = true;
    ps.owner = c.owned ? owner : 0;
    const port::WindowId popup = open(ps);
    ASSERT_NE(popup, 0u);
    port::Surface* red = painted(120, 80, [](int, int) { return 0xCC0000u; });
    windows().present(popup, *red, 0, 0, 120, 80, 0, 0, false);
    pump_for(100);
    // Read away from the pointer, which the compositor draws into the picture.
    EXPECT_EQ(grim(150, 230, 1, 1).pixels, std::vector<uint32_t>{0xCC0000u}) << "beside the owner where it really is";
    EXPECT_EQ(grim(149, 230, 1, 1).pixels, std::vector<uint32_t>{0x000000u});
    EXPECT_EQ(grim(150, 240, 1, 1).pixels, std::vector<uint32_t>{0x000000u});
    events_.clear();
    hand.move_to(160, 170, 1920, 1080);
    hand.button(BTN_LEFT, true);
    hand.button(BTN_LEFT, false);
    ASSERT_TRUE(pump_until([&] { return !of(popup, {port::WindowEvent::ButtonUp}).empty(); }));
    const auto down = of(popup, {port::WindowEvent::ButtonDown});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].x, 10);
    EXPECT_EQ(down[0].y, 10);
    // A click on the bare desktop ends the grab: the popup is asked to close.
    hand.move_to(1500, 900, 1920, 1080);
    hand.button(BTN_LEFT, true);
    hand.button(BTN_LEFT, false);
    EXPECT_TRUE(pump_until([&] { return !of(popup, {port::WindowEvent::CloseRequest}).empty(); }));
    close_window(popup);
    events_.clear();
  }
}

}  // namespace
}  // namespace kivo::test
