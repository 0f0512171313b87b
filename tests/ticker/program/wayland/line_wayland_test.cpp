// The ticker on a Wayland compositor (the private sway of tools/with-sway):
// a click on the line opens the headline's link, a right click opens the
// settings window as an ordinary window of the compositor.
#include <linux/input-event-codes.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "../program_support.h"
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
};

TEST_F(LineWayland, ClickOpensTheLinkAndRightClickOpensTheSettingsWindow) {
  std::string feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Local</title>";
  for (int i = 1; i <= 20; ++i)
    feed += "<item><title>Headline number " + std::to_string(i) + " of the local feed</title><link>https://example.org/" +
            std::to_string(i) + "</link></item>";
  feed += "</channel></rss>";
  ASSERT_TRUE(kvfile_writetext(feed, InApp("local.xml").c_str()));
  ASSERT_TRUE(kvfile_writetext("1," + InApp("local.xml") + " [Local]\n", InApp("feeds.txt").c_str()));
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

}  // namespace
}  // namespace vabrel::test
