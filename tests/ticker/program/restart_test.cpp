#include <gtest/gtest.h>

#include <algorithm>

#include "program_support.h"
#include "ticker/core/state.h"
#include "ticker/display/retracer.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/environment/environment.h"

namespace vabrel::test {
namespace {

using Restart = ProgramTest;

// A frame clock that runs but counts no refresh period for six seconds makes
// the ticker save, log and start itself again with the same folders.
TEST_F(Restart, AfterTheFrameClockStopsCountingTheTickerStartsAgain) {
  // One second into the run the clock's timer stops, its flag still up.
  const pid_t stalled = RunTickerInChild({}, [] {
    kvtimer_add(
        [](intptr_t, int, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) -> intptr_t {
          RetracerStop();
          TickerState.main.frameClockRunning = true;
          return 0;
        },
        1, 1000, 1);
  });
  ASSERT_EQ(WaitExit(stalled, 30), 0);
  ASSERT_TRUE(WaitForLog("restart", 1));
  // The new process runs on the same folder.
  auto count = [this](const std::string& text) {
    const auto log = LogTexts();
    return std::count(log.begin(), log.end(), text);
  };
  const double deadline = Now() + 20;
  while (count("mainloop") < 2 && Now() < deadline) Sleep(0.02);
  ASSERT_EQ(count("##### Start #####"), 2);
  ASSERT_EQ(count("mainloop"), 2);
  std::vector<std::string> log = LogTexts();
  auto sync = std::find(log.begin(), log.end(), "sync. error!");
  ASSERT_NE(sync, log.end());
  EXPECT_NE(std::find(sync, log.end(), "settings created: " + InApp("vabrel_settings.dbf")), log.end());
  EXPECT_NE(std::find(sync, log.end(), "restart"), log.end());
  // It is not our child: the stopper ends it.
  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + app()}), 10), 0);
  while (count("exit") < 2 && Now() < deadline + 10) Sleep(0.02);
  EXPECT_EQ(count("exit"), 2);
}

}  // namespace
}  // namespace vabrel::test
