#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "program_support.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/window/window.h"

namespace vabrel::test {
namespace {

using Instances = ProgramTest;

size_t Count(const std::vector<std::string>& log, const std::string& text) {
  return size_t(std::count(log.begin(), log.end(), text));
}

TEST_F(Instances, ASecondTickerOnTheSameFolderStopsTheFirst) {
  const pid_t first = StartTicker();
  ASSERT_TRUE(WaitForLog("mainloop", 60));
  const double start = Now();
  const pid_t second = StartTicker();
  ASSERT_EQ(WaitExit(first, 30), 0);
  ASSERT_TRUE(WaitForLog("stop another instance (max. 5 sec)", 10));
  EXPECT_TRUE(WaitForLog("exit", 10));
  // Both logged "mainloop"; the second did not wait the full five seconds.
  const double deadline = Now() + 10;
  while (Count(LogTexts(), "mainloop") < 2 && Now() < deadline) Sleep(0.02);
  EXPECT_LT(Now() - start, 5);  // the full wait would be five seconds
  EXPECT_FALSE(Ended(second));
  EXPECT_TRUE(kvfile_exists(InApp("orv_running").c_str()));
  EXPECT_FALSE(kvfile_exists(InApp("stopsilent").c_str()));
  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + app()}), 10), 0);
  EXPECT_EQ(WaitExit(second, 30), 0);
}

// A marker without a process id (an older version's) is not known to be
// stale: the start waits as it always did.
TEST_F(Instances, ARunningMarkerWithoutAProcessIdDelaysTheStartByFiveSeconds) {
  kvfile_writetext(".", InApp("orv_running").c_str());
  const double start = Now();
  const pid_t ticker = StartTicker();
  ASSERT_TRUE(WaitForLog("mainloop", 60));
  EXPECT_GE(Now() - start, 5);
  // Its own "stopsilent" is cleared at start and does not stop it.
  Sleep(0.4);
  EXPECT_FALSE(Ended(ticker));
  EXPECT_FALSE(kvfile_exists(InApp("stopsilent").c_str()));
}

// Seconds of the day of the last log line that holds the text, -1 if none.
int LastStampOf(const std::string& logFile, const std::string& text) {
  std::string log;
  kvfile_readtext(log, logFile.c_str());
  int stamp = -1;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find("\r\n", start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    int day, month, year, hour, minute, second;
    if (line.find(text, 20) != std::string::npos &&
        std::sscanf(line.c_str(), "%d.%d.%d %d:%d:%d", &day, &month, &year, &hour, &minute, &second) == 6)
      stamp = hour * 3600 + minute * 60 + second;
    start = end + 2;
  }
  return stamp;
}

// A ticker killed with signal 9 leaves "orv_running" with its process id;
// the next start finds that process gone and starts at once.
TEST_F(Instances, AMarkerLeftByAKilledTickerIsStaleAndCostsNoWait) {
  const pid_t killed = StartTicker();
  ASSERT_TRUE(WaitForLog("mainloop", 60));
  std::string marker;
  ASSERT_TRUE(kvfile_readtext(marker, InApp("orv_running").c_str()));
  EXPECT_EQ(marker, std::to_string(killed));
  kill(killed, SIGKILL);
  ASSERT_NE(WaitExit(killed, 10), 0);
  ASSERT_TRUE(kvfile_exists(InApp("orv_running").c_str()));
  std::remove(InApp("vabrel.log").c_str());

  const pid_t next = StartTicker();
  ASSERT_TRUE(WaitForLog("mainloop", 60));
  const std::vector<std::string> log = LogTexts();
  EXPECT_EQ(Count(log, "stale marker removed, its process is gone"), 1u);
  EXPECT_EQ(Count(log, "stop another instance (max. 5 sec)"), 0u);
  const int started = LastStampOf(InApp("vabrel.log"), "##### Start #####");
  const int running = LastStampOf(InApp("vabrel.log"), "mainloop");
  ASSERT_GE(started, 0);
  EXPECT_LT((running - started + 86400) % 86400, 5) << "the old wait took five seconds";
  ASSERT_TRUE(kvfile_readtext(marker, InApp("orv_running").c_str()));
  EXPECT_EQ(marker, std::to_string(next));
  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + app()}), 10), 0);
  EXPECT_EQ(WaitExit(next, 30), 0);
}

TEST_F(Instances, CompanionsWithoutATickerLeaveNoMarker) {
  for (const char* companion : {"stopvabrel", "vabrelsettings"}) {
    SCOPED_TRACE(companion);
    const std::string marker = InApp(std::string(companion) == "stopvabrel" ? "stopsilent" : "openmainwindow");
    const double start = Now();
    const pid_t pid = Start(companion, {"-AppDir=" + app()});
    const double seen = Now() + 2;
    while (!kvfile_exists(marker.c_str()) && Now() < seen) Sleep(0.01);
    EXPECT_TRUE(kvfile_exists(marker.c_str()));
    ASSERT_EQ(WaitExit(pid, 30), 0);
    EXPECT_GE(Now() - start, 3);
    EXPECT_FALSE(kvfile_exists(marker.c_str()));
  }
}

TEST_F(Instances, TheTickerActsOnTheSettingsOpenersMarker) {
  const pid_t ticker = StartTicker();
  ASSERT_TRUE(WaitForLog("mainloop", 60));
  const double start = Now();
  const pid_t opener = Start("vabrelsettings", {"-AppDir=" + app()});
  const std::string marker = InApp("openmainwindow");
  while (!kvfile_exists(marker.c_str()) && Now() < start + 2) Sleep(0.005);
  while (kvfile_exists(marker.c_str()) && Now() < start + 3) Sleep(0.005);
  // Taken by the ticker's marker check, not removed by the opener after its
  // three seconds.
  EXPECT_LT(Now() - start, 2.9);
  ASSERT_EQ(WaitExit(opener, 30), 0);
  EXPECT_FALSE(Ended(ticker));
}

// The ticker quits through the same steps whichever way it is told to.
TEST_F(Instances, F10AndTheStopperQuitAlike) {
  // The shutdown's lines after the trigger. The content cycle may still log
  // its first download between the trigger and the shutdown, so the
  // comparison starts at the shutdown's first line.
  auto tail = [this](const std::string& trigger) {
    std::vector<std::string> log = LogTexts();
    auto at = std::find(log.begin(), log.end(), trigger);
    EXPECT_NE(at, log.end()) << trigger;
    at = std::find(at, log.end(), "Settings saved");
    EXPECT_NE(at, log.end()) << "no \"Settings saved\" after " << trigger;
    std::vector<std::string> rest;
    // The frame clock's closing figures differ from run to run.
    for (; at != log.end(); ++at)
      if (at->rfind("retracer: ", 0) != 0) rest.push_back(*at);
    return rest;
  };
  const pid_t stopped = StartTicker();
  ASSERT_TRUE(WaitForLog("mainloop", 60));
  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + app()}), 10), 0);
  ASSERT_EQ(WaitExit(stopped, 30), 0);
  const std::vector<std::string> byMarker = tail("stop silent");
  EXPECT_FALSE(kvfile_exists(InApp("orv_running").c_str()));

  std::remove(InApp("vabrel.log").c_str());
  std::remove(InApp("vabrel_settings.dbf").c_str());
  const pid_t byKey = RunTickerInChild({}, [] { kvpostevent(KV_KEY_F1 + 9); });
  ASSERT_EQ(WaitExit(byKey, 20), 0);
  std::vector<std::string> afterKey = tail("mainloop");
  EXPECT_EQ(afterKey, byMarker);
  EXPECT_TRUE(kvfile_exists(InApp("vabrel_settings.dbf").c_str()));
  EXPECT_FALSE(kvfile_exists(InApp("orv_running").c_str()));
  EXPECT_FALSE(kvfile_exists(InApp("stopsilent").c_str()));
}

TEST_F(Instances, FunctionKeysAreIgnoredWithIgnoreMouse) {
  WriteSettings([] { TickerSettings.ignoreMouse = 1; });
  const pid_t ticker = RunTickerInChild({}, [] { kvpostevent(KV_KEY_F1 + 9); });
  ASSERT_TRUE(WaitForLog("mainloop", 60));
  Sleep(0.3);
  EXPECT_FALSE(Ended(ticker));
  kvfile_writetext(".", InApp("stopsilent").c_str());
  EXPECT_EQ(WaitExit(ticker, 20), 0);
}

// Only a marker's existence counts: a large one works, a folder of that name
// is no marker (it could never be deleted and would repeat its command).
TEST_F(Instances, AMarkerIsAFileWhateverItHolds) {
  kvmkdir(InApp("stopsilent").c_str());
  const pid_t ticker = StartTicker();
  ASSERT_TRUE(WaitForLog("mainloop", 60));
  Sleep(0.5);
  EXPECT_FALSE(Ended(ticker));
  rmdir(InApp("stopsilent").c_str());
  const std::string junk(1 << 20, '\xff');
  kvfile_write(junk.data(), InApp("stopsilent").c_str(), junk.size());
  EXPECT_EQ(WaitExit(ticker, 30), 0);
  EXPECT_FALSE(kvfile_exists(InApp("stopsilent").c_str()));
}

TEST_F(Instances, TheSecondLineRunsInItsOwnFolderAndStopsWithTheFirst) {
  WriteSettings([] { TickerSettings.start2ndLine = 1; });
  const std::string second = app() + "/orv_2ndinstance";
  const pid_t ticker = StartTicker();
  ASSERT_TRUE(WaitForLog("Start2ndLine", 60));
  ASSERT_TRUE(WaitForLog("mainloop", 60, second));
  const std::vector<std::string> log = LogTexts(second);
  EXPECT_NE(std::find(log.begin(), log.end(), "2nd instance"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "FontDir=" + app()), log.end());  // the glyph cache is shared
  EXPECT_TRUE(kvfile_exists((second + "/orv_running").c_str()));

  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + app()}), 10), 0);
  ASSERT_EQ(WaitExit(ticker, 30), 0);
  const std::vector<std::string> first = LogTexts();
  auto stop = std::find(first.begin(), first.end(), "Stop2ndTicker");
  ASSERT_NE(stop, first.end());
  EXPECT_EQ(*(stop + 1), "stopped");
  EXPECT_TRUE(WaitForLog("exit", 5, second));
  EXPECT_FALSE(kvfile_exists((second + "/orv_running").c_str()));
  // The second line never touches the autostart entry.
  for (const std::string& line : LogTexts(second)) EXPECT_EQ(line.rfind("autostart", 0), std::string::npos);
}

TEST_F(Instances, TheSecondLineTakesItsFirstStartMarker) {
  const std::string second = app() + "/orv_2ndinstance";
  kvmkdir(second.c_str());
  kvfile_writetext(".", (second + "/first2ndinstance").c_str());
  ASSERT_EQ(WaitExit(Start("vabrel", {"-2ndinstance", "-AppDir=" + second, "-snapshot=" + second + "/s.png",
                                      "-snapshotafter=0"}),
                     20),
            0);
  EXPECT_FALSE(kvfile_exists((second + "/first2ndinstance").c_str()));
}

}  // namespace
}  // namespace vabrel::test
