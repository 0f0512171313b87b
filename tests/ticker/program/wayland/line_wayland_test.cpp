// The ticker on a Wayland compositor (the private sway of tools/with-sway):
// a click on the line opens the headline's link, a right click opens the
// settings window as an ordinary window of the compositor, its pages work
// with the pointer and the keyboard, and a floating line follows a drag.
#include <linux/input-event-codes.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "../program_support.h"
#include "ticker/control/settings_file.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/port/wayland/wayland_fixture.h"

namespace vabrel::test {
namespace {

class LineWayland : public ProgramTest {
 protected:
  void SetUp() override {
    const char* required = std::getenv("KIVO_REQUIRE_WAYLAND");
    if (!required || std::string(required) != "1") GTEST_SKIP() << "run under tools/with-sway";
    ProgramTest::SetUp();
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static bool WaitFor(const std::function<bool()>& done, double seconds) {
    for (const double until = Now() + seconds; !done(); Sleep(0.1))
      if (Now() > until) return false;
    return true;
  }
  int CountLog(const std::string& text) const {
    int n = 0;
    for (const std::string& line : LogTexts())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
  // Waits until the settings table the ticker saved fulfils `holds`: the
  // table is read each time a save newer than `saves_before` is logged (only
  // then is it whole). False after `seconds`; TickerSettings holds the last read.
  bool WaitForSavedSettings(const std::function<bool()>& holds, double seconds, int saves_before = 0) {
    int saves = saves_before;
    return WaitFor(
        [&] {
          const int now = CountLog("settings created");
          if (now > saves) {
            saves = now;
            LoadSettings();
          }
          return holds();
        },
        seconds);
  }
  // A headline feed of our own, so the line has text at once.
  void WriteFeed() {
    std::string feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Local</title>";
    for (int i = 1; i <= 20; ++i)
      feed += "<item><title>Headline number " + std::to_string(i) +
              " of the local feed</title><link>https://example.org/" + std::to_string(i) + "</link></item>";
    feed += "</channel></rss>";
    ASSERT_TRUE(kvfile_writetext(feed, InApp("local.xml").c_str()));
    ASSERT_TRUE(kvfile_writetext("1," + InApp("local.xml") + " [Local]\n", InApp("feeds.txt").c_str()));
  }
  void DumpLogOnFailure() {
    if (HasFailure())
      for (const std::string& line : LogTexts()) std::fprintf(stderr, "log: %s\n", line.c_str());
  }
  // The real ticker on our feed, with no settings window, on the second
  // display.
  pid_t StartOnTheSecondDisplay() {
    WriteFeed();
    WriteSettings([] {
      TickerSettings.messageMode = kModeFeeds;
      TickerSettings.windowOnStart = 0;
      TickerSettings.displayIndex = 1;
    });
    return StartTicker({}, {"KIVO_BACKEND=wayland"});
  }
  // Ends the ticker the way a user's session does, its log shown if the
  // test failed.
  void StopTicker(pid_t ticker) {
    DumpLogOnFailure();
    kill(ticker, SIGTERM);
    EXPECT_GE(WaitExit(ticker, 20), 0);
  }
  // The line's strip (x, top, width, height on the screen) shows moving
  // text: two pictures of it half a second apart differ.
  void ExpectTextMovesIn(int x, int top, int width, int height) {
    Sleep(1.0);
    const kivo::test::Picture before = kivo::test::grim(x, top, width, height);
    Sleep(0.5);
    const kivo::test::Picture after = kivo::test::grim(x, top, width, height);
    EXPECT_EQ(before.width, width) << "strip " << x << "," << top << " " << width << "x" << height;
    EXPECT_NE(before.pixels, after.pixels) << "the text stands still";
  }
};

// The rectangle of the first node of sway's tree that shows the text (an
// app_id or a name), empty when there is none.
kivo::port::Rect SwayRectOf(const std::string& what) {
  std::string json = kivo::test::run_command("swaymsg -r -t get_tree");
  std::erase_if(json, [](char c) { return c == ' ' || c == '\n'; });
  const size_t at = json.find(what);
  if (at == std::string::npos) return {};
  const size_t rect = json.rfind(",\"rect\":{", at);
  if (rect == std::string::npos) return {};
  int x = 0, y = 0, w = 0, h = 0;
  if (std::sscanf(json.c_str() + rect, ",\"rect\":{\"x\":%d,\"y\":%d,\"width\":%d,\"height\":%d", &x, &y, &w, &h) != 4)
    return {};
  return {x, y, w, h};
}

// The box of the screen's pixels of one colour (the line's background), empty
// when none shows.
kivo::port::Rect BoxOfColour(uint32_t colour) {
  const kivo::test::Picture p = kivo::test::grim(0, 0, 1920, 1080);
  int left = p.width, top = p.height, right = -1, bottom = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) == colour) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// A tab bar of the settings window as the screen shows it: the row where its
// separators begin and their columns (each separator is a light grey column
// with a white one to its right).
struct TabBarSeen {
  int row = -1;
  std::vector<int> separators;
  // The middle of tab i in layout coordinates.
  int TabX(int i) const { return i == 0 ? separators[0] / 2 : (separators[size_t(i) - 1] + 2 + separators[size_t(i)]) / 2; }
};

TabBarSeen FindTabBar(const kivo::port::Rect& window, int from_row, int tabs) {
  const int height = 120;
  const kivo::test::Picture p = kivo::test::grim(window.x, window.y + from_row, window.width, height);
  TabBarSeen bar;
  for (int y = 0; y < p.height; ++y) {
    std::vector<int> seen;
    for (int x = 0; x + 1 < p.width; ++x)
      if (p.at(x, y) == 0xC0C0C0 && p.at(x + 1, y) == 0xFFFFFF) seen.push_back(window.x + x);
    if (int(seen.size()) == tabs) {
      bar.row = window.y + from_row + y;
      bar.separators = seen;
      return bar;
    }
  }
  return bar;
}

TEST_F(LineWayland, ClickOpensTheLinkAndRightClickOpensTheSettingsWindow) {
  WriteFeed();
  const std::string opened = InApp("opened.txt"), opener = InApp("opener.sh");
  ASSERT_TRUE(kvfile_writetext("#!/bin/sh\necho \"$1\" >> '" + opened + "'\n", opener.c_str()));
  ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
  WriteSettings([] {
    TickerSettings.messageMode = kModeFeeds;
    TickerSettings.windowOnStart = 0;
    TickerSettings.dontStopMouse = 0;  // a click opens the link
  });
  const pid_t ticker = StartTicker({}, {"KIVO_BACKEND=wayland", "KIVO_OPENER=" + opener});
  ASSERT_TRUE(WaitForLog("conversion ok", 60));
  // The docked line's strip: sway's usable area ends above it.
  const double until = Now() + 10;
  while (kivo::test::sway_usable_area().height >= 1080 && Now() < until) Sleep(0.1);
  const kivo::port::Rect usable = kivo::test::sway_usable_area();
  ASSERT_LT(usable.height, 1080) << "the line reserves no strip";
  // The middle of the strip, at the top or at the bottom of the screen.
  const int line_y = usable.y > 0 ? usable.y / 2 : usable.height + (1080 - usable.height) / 2;
  Sleep(2.0);  // the text runs onto the line from the right

  kivo::test::VirtualPointer hand;
  ASSERT_TRUE(hand.ready());
  hand.move_to(1880, line_y, 1920, 1080);  // where the text came onto the line
  Sleep(0.3);
  hand.button(BTN_LEFT, true);
  hand.button(BTN_LEFT, false);
  std::string links;
  for (int i = 0; i < 100 && links.empty(); ++i, Sleep(0.1)) links = Read(opened);
  EXPECT_EQ(links.rfind("https://example.org/", 0), 0u) << links;

  hand.button(BTN_RIGHT, true);
  hand.button(BTN_RIGHT, false);
  std::string tree;
  for (int i = 0; i < 100; ++i, Sleep(0.1)) {
    tree = kivo::test::run_command("swaymsg -r -t get_tree");
    if (tree.find("\"app_id\": \"kivo\"") != std::string::npos) break;
  }
  EXPECT_NE(tree.find("\"app_id\": \"kivo\""), std::string::npos) << "no settings window in sway's tree";
  EXPECT_NE(tree.find("\"name\": \"Vabrel"), std::string::npos);

  if (HasFailure())
    for (const std::string& line : LogTexts()) std::fprintf(stderr, "log: %s\n", line.c_str());
  kill(ticker, SIGTERM);
  EXPECT_GE(WaitExit(ticker, 20), 0);
}

TEST_F(LineWayland, SettingsPagesWorkWithThePointerAndTheKeyboard) {
  WriteFeed();
  WriteSettings([] {
    TickerSettings.messageMode = kModeFeeds;
    TickerSettings.windowOnStart = 0;
    TickerSettings.speed = 3;
  });
  const pid_t ticker = StartTicker({}, {"KIVO_BACKEND=wayland"});
  ASSERT_TRUE(WaitForLog("conversion ok", 60));
  ASSERT_TRUE(WaitFor([] { return kivo::test::sway_usable_area().height < 1080; }, 10)) << "no strip";
  const kivo::port::Rect usable = kivo::test::sway_usable_area();
  const int line_y = usable.y > 0 ? usable.y / 2 : usable.height + (1080 - usable.height) / 2;

  // A right click on the line opens the settings window.
  kivo::test::VirtualPointer hand;
  ASSERT_TRUE(hand.ready());
  hand.move_to(960, line_y, 1920, 1080);
  Sleep(0.3);
  hand.button(BTN_RIGHT, true);
  hand.button(BTN_RIGHT, false);
  kivo::port::Rect window;
  ASSERT_TRUE(WaitFor([&] { return (window = SwayRectOf("\"app_id\":\"kivo\"")).width > 0; }, 10))
      << "no settings window in sway's tree";
  // The main tab bar: Messages, Settings, Help & Info, at the window's top
  // left: the window is drawn once, at the size sway gave it. One click on
  // a tab is enough: no window goes away under it.
  TabBarSeen main, pages;
  ASSERT_TRUE(WaitFor(
      [&] {
        window = SwayRectOf("\"app_id\":\"kivo\"");
        main = FindTabBar(window, 0, 3);
        return main.row >= 0 && main.row < window.y + 60 && main.separators[0] < window.x + 200;
      },
      10))
      << "no main tab bar at the window's top left";
  hand.move_to(main.TabX(1), main.row + 8, 1920, 1080);
  hand.button(BTN_LEFT, true);
  hand.button(BTN_LEFT, false);
  // The settings tab's first row of pages: Quick set, ..., Speed, ...
  ASSERT_TRUE(WaitFor([&] { return (pages = FindTabBar(window, main.row - window.y + 20, 7)).row >= 0; }, 5))
      << "a click on the settings tab did not open it";
  // The speed page: its tab turns dark; the page under it is built before
  // the window reads its next key.
  const auto speed_chosen = [&] {
    const kivo::test::Picture p = kivo::test::grim(pages.separators[2] + 4, pages.row, 1, 1);
    return p.width == 1 && (p.at(0, 0) >> 16) < 0xE0;
  };
  hand.move_to(pages.TabX(3), pages.row + 8, 1920, 1080);
  hand.button(BTN_LEFT, true);
  hand.button(BTN_LEFT, false);
  ASSERT_TRUE(WaitFor(speed_chosen, 5)) << "a click did not choose the speed page";

  // Keys: past the three tab bars to the speed slide, and to its end.
  const int saves = CountLog("settings created");
  kivo::test::run_command("wtype -s 150 -k Tab -k Tab -k Tab -k Tab -k End");
  // The change reaches the settings table after its delay.
  const bool saved = WaitForSavedSettings([] { return TickerSettings.speed == 20; }, 15, saves);
  EXPECT_TRUE(saved) << "speed in the settings table: " << TickerSettings.speed;

  StopTicker(ticker);
}

TEST_F(LineWayland, DraggingAFloatingLineMovesItWithThePointer) {
  constexpr uint32_t kBackground = 0x2050A0;
  WriteFeed();
  WriteSettings([] {
    TickerSettings.messageMode = kModeFeeds;
    TickerSettings.windowOnStart = 0;
    TickerSettings.resizeDesktop = 0;  // floating
    TickerSettings.fixTop = TickerSettings.fixBottom = 0;
    TickerSettings.lineX = 100;
    TickerSettings.lineY = 300;
    TickerSettings.lineWidth = 800;
    TickerSettings.backgroundColor = TickerSettings.backgroundColor2 = int(kBackground);
  });
  const pid_t ticker = StartTicker({}, {"KIVO_BACKEND=wayland"});
  ASSERT_TRUE(WaitForLog("conversion ok", 60));
  kivo::port::Rect line;
  ASSERT_TRUE(WaitFor([&] { return (line = BoxOfColour(kBackground)).width == 800; }, 10))
      << "the line is not on the screen: " << line.x << "," << line.y << " " << line.width << "x" << line.height;
  EXPECT_EQ(line.x, 100);
  EXPECT_EQ(line.y, 300);
  EXPECT_EQ(kivo::test::sway_usable_area().height, 1080) << "a floating line reserves no strip";

  // Press on the line's left end, move by (200, 150) in steps, let go.
  kivo::test::VirtualPointer hand;
  ASSERT_TRUE(hand.ready());
  const int x0 = line.x + 20, y0 = line.y + line.height / 2;
  hand.move_to(x0, y0, 1920, 1080);
  Sleep(0.3);
  hand.button(BTN_LEFT, true);
  for (int step = 1; step <= 10; ++step) {
    hand.move_to(x0 + 20 * step, y0 + 15 * step, 1920, 1080);
    Sleep(0.05);
  }
  hand.button(BTN_LEFT, false);
  EXPECT_TRUE(WaitFor([&] { line = BoxOfColour(kBackground); return line.x == 300 && line.y == 450; }, 10))
      << "the line is at " << line.x << "," << line.y;
  EXPECT_EQ(line.width, 800);
  EXPECT_EQ(kivo::test::sway_usable_area().height, 1080);

  // The new place reaches the settings table.
  const bool saved =
      WaitForSavedSettings([] { return TickerSettings.lineX == 300 && TickerSettings.lineY == 450; }, 15);
  EXPECT_TRUE(saved) << "the settings table has the line at " << TickerSettings.lineX << "," << TickerSettings.lineY;

  StopTicker(ticker);
}

TEST_F(LineWayland, LineOnASecondOutputComesBackToTheFirstWhenThatOneIsUnplugged) {
  if (!kivo::test::in_own_sway(true)) return;
  // Two outputs side by side, each a window of the outer compositor.
  kivo::test::run_command("swaymsg create_output >/dev/null");
  ASSERT_TRUE(WaitFor([] { return kivo::test::usable_area_of("WL-2").width > 0; }, 10)) << "no second output";
  Sleep(0.5);  // the outer compositor's tiling settles
  const kivo::port::Rect one = kivo::test::usable_area_of("WL-1"), two = kivo::test::usable_area_of("WL-2");
  const pid_t ticker = StartOnTheSecondDisplay();
  ASSERT_TRUE(WaitForLog("conversion ok", 60));
  EXPECT_TRUE(WaitFor([&] { return kivo::test::usable_area_of("WL-2").height < two.height; }, 10))
      << "no strip on the second output";
  EXPECT_EQ(kivo::test::usable_area_of("WL-1"), one);

  // The second output's window is closed: the output goes away.
  const char* outer = std::getenv("KIVO_OUTER_SWAYSOCK");
  ASSERT_NE(outer, nullptr);
  kivo::test::run_command("SWAYSOCK='" + std::string(outer) + "' swaymsg '[title=\"wlroots - WL-2\"] kill' >/dev/null");
  EXPECT_TRUE(WaitForLog("display 1 is gone, the line goes to the primary display", 10));
  ASSERT_TRUE(WaitFor([&] { return kivo::test::usable_area_of("WL-1").height < 1080; }, 10))
      << "no strip on the first output";
  // The line keeps scrolling there.
  const kivo::port::Rect usable = kivo::test::usable_area_of("WL-1");
  // The strip at the top or at the bottom of the output.
  const int top = usable.y > 0 ? 0 : usable.y + usable.height, height = usable.y > 0 ? usable.y : 1080 - top;
  ExpectTextMovesIn(0, top, usable.width, height);
  EXPECT_EQ(kill(ticker, 0), 0) << "the ticker ended";
  StopTicker(ticker);
}

// A scale-2 output with a scale-1 one on its right: the line chosen for the
// second display lands there (not on the first, which the second's pixels
// would overlap if each output were placed by its own scale) and scrolls.
TEST_F(LineWayland, LineOnTheScale1OutputBesideAScale2One) {
  if (!kivo::test::in_own_sway()) return;
  kivo::test::run_command("swaymsg create_output >/dev/null");
  kivo::test::run_command("swaymsg output HEADLESS-1 resolution 1920x1080 position 0 0 scale 2 >/dev/null");
  kivo::test::run_command("swaymsg output HEADLESS-2 resolution 1920x1080 position 960 0 scale 1 >/dev/null");
  ASSERT_TRUE(WaitFor([] { return kivo::test::usable_area_of("HEADLESS-2").width == 1920; }, 10));
  const kivo::port::Rect one = kivo::test::usable_area_of("HEADLESS-1"), two = kivo::test::usable_area_of("HEADLESS-2");
  ASSERT_EQ(one.width, 960) << "the first output is 960 logical wide at scale 2";
  const pid_t ticker = StartOnTheSecondDisplay();
  ASSERT_TRUE(WaitForLog("conversion ok", 60));
  EXPECT_TRUE(WaitFor([&] { return kivo::test::usable_area_of("HEADLESS-2").height < two.height; }, 10))
      << "no strip on the scale-1 output";
  EXPECT_EQ(kivo::test::usable_area_of("HEADLESS-1"), one);
  const kivo::port::Rect usable = kivo::test::usable_area_of("HEADLESS-2");
  const int top = usable.y > two.y ? two.y : usable.y + usable.height;
  const int height = usable.y > two.y ? usable.y - two.y : two.y + two.height - top;
  ExpectTextMovesIn(two.x, top, two.width, height);
  StopTicker(ticker);
}

}  // namespace
}  // namespace vabrel::test
