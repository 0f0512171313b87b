#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "program_support.h"
#include "support/test_support.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"

namespace vabrel::test {
namespace {

using Startup = ProgramTest;

// The lines expected in order, each found after the one before.
void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
  auto at = log.begin();
  for (const std::string& text : expected) {
    at = std::find_if(at, log.end(), [&text](const std::string& line) { return line.rfind(text, 0) == 0; });
    ASSERT_NE(at, log.end()) << "missing or out of order: " << text;
    ++at;
  }
}

// The value of key in the main group of a desktop entry; "" when missing.
std::string DesktopValue(const std::string& entry, const std::string& key) {
  size_t end = entry.find("\n[", entry.find("[Desktop Entry]") + 1);
  const std::string group = entry.substr(0, end);
  size_t at = group.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  at += key.size() + 2;
  return group.substr(at, group.find('\n', at) - at);
}

TEST_F(Startup, LogsItsStepsInOrderAndTakesASnapshot) {
  const pid_t ticker = StartTicker({"-snapshot=" + InApp("shot.png"), "-snapshotafter=0.3"});
  ASSERT_EQ(WaitExit(ticker, 20), 0);
  ExpectInOrder(LogTexts(), {"", "##### Start #####", "version 6.0", "AppData=" + app(), "BinDir= ", "FontDir=" + app(),
                             "AppData2=" + config() + "/Vabrel", "work area: t=0 b=1080 l=0 r=1920",
                             "load settings from " + InApp("vabrel_settings.dbf"), "could not open settings",
                             "settings loaded", "open scroller window", "Check neccessary files",
                             "Check neccessary files ok", "mainloop", "save settings", "Settings saved",
                             "autostart off", "exit"});
  std::string png;
  ASSERT_TRUE(kvfile_read(png, InApp("shot.png").c_str(), 8));
  EXPECT_EQ(png, "\x89PNG\r\n\x1a\n");
  EXPECT_TRUE(kvfile_exists(InApp("vabrel_settings.dbf").c_str()));
  EXPECT_FALSE(kvfile_exists(InApp("orv_running").c_str()));
}

TEST_F(Startup, TheLogIsRotatedOnlyAboveThreeMillionBytes) {
  for (size_t size : {3000000u, 3000001u}) {
    SCOPED_TRACE(size);
    std::remove(InApp("1vabrel.log").c_str());
    const std::string big(size, 'x');
    kvfile_write(big.data(), InApp("vabrel.log").c_str(), size);
    ASSERT_EQ(WaitExit(StartTicker({"-snapshot=" + InApp("s.png"), "-snapshotafter=0"}), 20), 0);
    EXPECT_EQ(kvfile_exists(InApp("1vabrel.log").c_str()), size > 3000000);
    EXPECT_EQ(kvfile_size(InApp("vabrel.log").c_str()) < 3000000, size > 3000000);
  }
}

TEST_F(Startup, SlaveModeSavesNothingAndLeavesTheRunningMarkerAlone) {
  kvfile_writetext(".", InApp("orv_running").c_str());  // another ticker's
  ASSERT_EQ(WaitExit(StartTicker({"-slave", "-snapshot=" + InApp("s.png"), "-snapshotafter=0.2"}), 20), 0);
  EXPECT_TRUE(kvfile_exists(InApp("orv_running").c_str()));
  EXPECT_FALSE(kvfile_exists(InApp("vabrel_settings.dbf").c_str()));
  const std::vector<std::string> log = LogTexts();
  EXPECT_NE(std::find(log.begin(), log.end(), "slave mode"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "Settings saved"), log.end());
  // No instance check: the other ticker's marker did not make it wait.
  EXPECT_EQ(std::find(log.begin(), log.end(), "stop another instance (max. 5 sec)"), log.end());
  std::remove(InApp("orv_running").c_str());  // no ticker to stop at the end
}

TEST_F(Startup, TheStartDelayHoldsOnlyForAnAutostart) {
  WriteSettings([] {
    TickerSettings.autostart = 1;
    TickerSettings.startDelay = 2;
  });
  const double start = Now();
  ASSERT_EQ(WaitExit(StartTicker({"-autostart", "-snapshot=" + InApp("s.png"), "-snapshotafter=0"}), 20), 0);
  EXPECT_GE(Now() - start, 2);
  ExpectInOrder(LogTexts(), {"settings loaded", "Start delay 2 sec", "open scroller window"});
  // The autostart entry the toolkit writes for the desktop starts us the same way.
  std::string entry;
  ASSERT_TRUE(kvfile_readtext(entry, (config() + "/autostart/Vabrel.desktop").c_str()));
  EXPECT_NE(entry.find(ProgramPath("vabrel")), std::string::npos);
  EXPECT_NE(entry.find("-autostart"), std::string::npos);
  // It shows the ticker under the name and icon of the installed desktop entry.
  std::string installed;
  ASSERT_TRUE(kvfile_readtext(installed, kivo::test::source_path("data/org.vabrel.Vabrel.desktop").c_str()));
  for (const char* key : {"Name", "Icon"}) {
    EXPECT_FALSE(DesktopValue(installed, key).empty()) << key;
    EXPECT_EQ(DesktopValue(entry, key), DesktopValue(installed, key)) << key;
  }

  std::remove(InApp("vabrel.log").c_str());
  // Without -autostart the log shows no delay (the wall clock of a loaded
  // machine would say nothing reliable about its absence).
  ASSERT_EQ(WaitExit(StartTicker({"-snapshot=" + InApp("s.png"), "-snapshotafter=0"}), 20), 0);
  for (const std::string& line : LogTexts()) EXPECT_EQ(line.find("Start delay"), std::string::npos);
}

TEST_F(Startup, GermanIsChosenOnAGermanDesktopWhenTheMarkerAllowsIt) {
  kvfile_writetext(".", InApp("detectlanguage").c_str());
  ASSERT_EQ(WaitExit(StartTicker({"-snapshot=" + InApp("s.png"), "-snapshotafter=0"}, {"LANG=de_DE.UTF-8"}), 20), 0);
  ExpectInOrder(LogTexts(), {"Language=german", "settings loaded"});
}

TEST_F(Startup, SigtermQuitsThroughTheOrderlyShutdown) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    std::remove(InApp("vabrel.log").c_str());
    const pid_t ticker = StartTicker();
    ASSERT_TRUE(WaitForLog("mainloop", 60));
    EXPECT_TRUE(kvfile_exists(InApp("orv_running").c_str()));
    kill(ticker, signal);
    ASSERT_EQ(WaitExit(ticker, 30), 0);
    ExpectInOrder(LogTexts(), {"mainloop", "quit signal", "Settings saved", "exit"});
    EXPECT_FALSE(kvfile_exists(InApp("orv_running").c_str()));
  }
}

}  // namespace
}  // namespace vabrel::test
