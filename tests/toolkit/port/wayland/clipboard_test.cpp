// The clipboard through the seat's selection: text we copy reaches another
// program (wl-paste), text another program copies (wl-copy) reaches us.
#include <linux/input-event-codes.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "toolkit/port/clipboard.h"
#include "wayland_fixture.h"

namespace kivo::test {
namespace {

using ClipboardTest = WaylandTest;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ClipboardTest, TextRoundTripsThroughOtherPrograms) {
  // The compositor hands the selection to the focused client, and takes one
  // only with the serial of an input event: the window is clicked first.
  auto s = spec(0, 0, 300, 200, "clipboard test");
  s.sizing_frame = false;
  const port::WindowId w = open(s);
  ASSERT_NE(w, 0u);
  VirtualPointer hand;
  ASSERT_TRUE(hand.ready());
  // The compositor places the window; the test puts it in the corner.
  run_command("swaymsg '[title=\"clipboard test\"]' move position 0 0 >/dev/null");
  pump_for(100);
  hand.move_to(50, 50, 1920, 1080);
  hand.button(BTN_LEFT, true);
  hand.button(BTN_LEFT, false);
  ASSERT_TRUE(pump_until([&] { return !of(w, {port::WindowEvent::ButtonUp}).empty(); }));

  const TempDir dir;
  // Longer than a pipe holds, with marks that show a lost or doubled piece.
  std::string long_text(200000, 'x');
  for (size_t i = 0; i < long_text.size(); i += 1000) long_text[i] = char('a' + (i / 1000) % 26);
  struct Case {
    std::string_view text;
    const char* what;
  };
  const Case cases[] = {
      {"plain words", "ASCII"},
      {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x98\x83\nsecond line", "UTF-8 over two lines"},
      {long_text, "more than a pipe holds"},
  };
  auto& clipboard = backend().clipboard();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(clipboard.set_text(std::string(c.text)));
    // wl-paste waits for us to write: it runs beside the test's event loop.
    const std::string out = dir.file("paste" + std::to_string(n++));
    run_command("(wl-paste -n -t text/plain >'" + out + "' 2>/dev/null; touch '" + out + ".done') >/dev/null 2>&1 &");
    EXPECT_TRUE(pump_until([&] { return std::filesystem::exists(out + ".done"); }, 5000));
    EXPECT_EQ(read_file(out), c.text);
    std::string back;
    EXPECT_TRUE(clipboard.get_text(back));
    EXPECT_EQ(back, c.text) << "our own selection reads back";
  }

  // Copied by another program: wl-copy serves one paste and leaves.
  run_command("wl-copy -o 'from outside \xC3\x9C' >/dev/null 2>&1");
  std::string in;
  EXPECT_TRUE(pump_until([&] { return clipboard.get_text(in) && in == "from outside \xC3\x9C"; }, 3000)) << in;
}

}  // namespace
}  // namespace kivo::test
