#include <gtest/gtest.h>

#include <algorithm>

#include "program_support.h"
#include "ticker/core/state.h"
#include "ticker/display/retracer.h"
#include "toolkit/core/runtime.h"
#include "toolkit/core/files.h"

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
          TickerState.frameClockRunning = true;
          return 0;
        },
        1, 1000, 1);
  });
  ASSERT_EQ(WaitExit(stalled, 30), 0);
  ASSERT_TRUE(WaitForLog("restart", 1));
  // The new process runs on the same folder.
  const double deadline = Now() + 20;
  auto starts = [this] {
    const auto log = LogTexts();
    return std::count(log.begin(), log.end(), "##### Start #####");
  };
  while (starts() < 2 && Now() < deadline) Sleep(0.02);
  ASSERT_EQ(starts(), 2);
  std::vector<std::string> log = LogTexts();
  auto sync = std::find(log.begin(), log.end(), "sync. error!");
  ASSERT_NE(sync, log.end());
  EXPECT_NE(std::find(sync, log.end(), "settings created: " + InApp("vabrel_settings.dbf")), log.end());
  EXPECT_NE(std::find(sync, log.end(), "restart"), log.end());
  EXPECT_TRUE(WaitForLog("mainloop", 20));
}

}  // namespace
}  // namespace vabrel::test
