// The 10 ms tick, the timer table, kvTimer and timed waits, in virtual time.
#include <algorithm>
#include <map>
#include <vector>

#include "support/test_support.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/runtime/runtime_internal.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"

namespace {

class Timers : public kivo::test::HeadlessTest {
 protected:
  // Pumps once per virtual millisecond, like an application loop.
  void run_ms(int ms) {
    for (int i = 0; i < ms; ++i) {
      advance_ms(1);
      kvpump();
    }
  }
};

struct Firings {
  int64_t start = 0;
  std::vector<int64_t> at;
  int count = 0;
};
Firings g_firings;

intptr_t record(intptr_t, int code, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                intptr_t) {
  EXPECT_EQ(code, kvtimer_message);
  g_firings.at.push_back(kvmillis() - g_firings.start);
  ++g_firings.count;
  return 0;
}

intptr_t remove_self(intptr_t object, int, intptr_t key, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                     intptr_t, intptr_t) {
  ++g_firings.count;
  kvtimer_remove(object, key);
  return 0;
}

TEST_F(Timers, IntervalsAreMetInTenMillisecondStepsWithTheSurplusCarried) {
  g_firings = {};
  g_firings.start = kvmillis();
  static int object;
  ASSERT_GE(kvtimer_add(record, reinterpret_cast<intptr_t>(&object), 25, 0), 0);
  run_ms(105);
  EXPECT_EQ(g_firings.at, (std::vector<int64_t>{30, 50, 80, 100}));
}

// Which timer fired when: the object's address names the timer.
std::map<intptr_t, std::vector<int64_t>> g_by_timer;

intptr_t record_by_timer(intptr_t object, int, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                         intptr_t, intptr_t) {
  g_by_timer[object].push_back(kvmillis() - g_firings.start);
  return 0;
}

TEST_F(Timers, SleepingUntilTheNextDueTimerFiresExactlyAsTickingEveryMillisecond) {
  static int objects[4];
  const int intervals[4] = {40, 70, 230, 1000};
  constexpr int kRunMs = 3000;
  auto start_all = [&] {
    g_by_timer.clear();
    g_firings.start = kvmillis();
    for (int i = 0; i < 4; ++i)
      ASSERT_GE(kvtimer_add(record_by_timer, reinterpret_cast<intptr_t>(&objects[i]), intervals[i], 0), 0);
  };

  start_all();
  run_ms(kRunMs);
  const auto every_ms = g_by_timer;
  // Each interval in 10 ms ticks with the surplus carried: on average exact.
  const size_t expected[4] = {75, 42, 13, 3};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(every_ms.at(reinterpret_cast<intptr_t>(&objects[i])).size(), expected[i]) << intervals[i];

  // The same timers on a loop that sleeps as long as the idle wait allows:
  // every wake-up finds a timer due, and the firings fall on the same times.
  kvruntime_reset();
  start_all();
  const int64_t end = g_firings.start + kRunMs;
  for (;;) {
    const int64_t wait = kivo::core::ms_until_next_tick_work();
    ASSERT_GT(wait, 0) << "nothing pending between passes";
    if (kvmillis() + wait > end) break;
    advance_ms(wait);
    size_t before = 0;
    for (const auto& [object, at] : g_by_timer) before += at.size();
    kvpump();
    size_t after = 0;
    for (const auto& [object, at] : g_by_timer) after += at.size();
    ASSERT_GT(after, before) << "woke at " << kvmillis() - g_firings.start << " ms with nothing due";
  }
  EXPECT_EQ(g_by_timer, every_ms);
}

TEST_F(Timers, IdleWaitLastsUntilTheFirstEntryComesDue) {
  using kivo::core::ms_until_next_tick_work;
  EXPECT_EQ(ms_until_next_tick_work(), -1) << "no tick yet";
  static int slow, fast;
  const int64_t start = kvmillis();
  kvtimer_add(record, reinterpret_cast<intptr_t>(&slow), 1000, 0);
  EXPECT_EQ(ms_until_next_tick_work(), 1000);
  advance_ms(333);
  EXPECT_EQ(ms_until_next_tick_work(), 667) << "ticks that passed unseen count";
  EXPECT_EQ(kivo::core::idle_wait_ms(), 1) << "a virtual clock is waited on in 1 ms steps";
  kvpump();
  EXPECT_EQ(ms_until_next_tick_work(), 667) << "passing the idle ticks changes nothing";
  // A shorter timer added now starts at the current tick's phase: its 45 ms
  // are five ticks, the fifth 7 + 40 ms from now.
  kvtimer_add(record, reinterpret_cast<intptr_t>(&fast), 45, 0);
  EXPECT_EQ(ms_until_next_tick_work(), 47);
  advance_ms(47);
  EXPECT_EQ(ms_until_next_tick_work(), 0) << "a due tick waits for delivery";
  kvpump();
  EXPECT_EQ(kvmillis() - start, 380);
  EXPECT_EQ(ms_until_next_tick_work(), 40) << "fast: 5 ms carried, four ticks more";
  kvtimer_remove(reinterpret_cast<intptr_t>(&fast), 0);
  EXPECT_EQ(ms_until_next_tick_work(), 620);
  kvtimer_remove(reinterpret_cast<intptr_t>(&slow), 0);
  EXPECT_EQ(ms_until_next_tick_work(), -1) << "an empty table never comes due";
}

TEST_F(Timers, LateTicksAreCaughtUpTenPerPump) {
  g_firings = {};
  static int object;
  kvtimer_add(record, reinterpret_cast<intptr_t>(&object), 10, 0);
  advance_ms(20000);  // twenty seconds without pumping
  EXPECT_EQ(kvtick_pending(), 2000u);
  kvpump();
  EXPECT_EQ(g_firings.count, 10);
  kvpump();
  kvpump();
  EXPECT_EQ(g_firings.count, 30);
}

TEST_F(Timers, AfterAStallALongTimerCatchesUpOneFiringPerPass) {
  g_firings = {};
  static int object;
  kvtimer_add(record, reinterpret_cast<intptr_t>(&object), 1000, 0);
  advance_ms(20000);
  std::vector<int> per_pass;
  for (int pass = 0; pass < 25; ++pass) {
    const int before = g_firings.count;
    kvpump();
    per_pass.push_back(g_firings.count - before);
  }
  std::vector<int> expected(25, 0);
  std::fill(expected.begin(), expected.begin() + 20, 1);
  EXPECT_EQ(per_pass, expected);
}

// The first firing of timer 1 starts timer 2 and slows itself down.
intptr_t rearrange(intptr_t object, int, intptr_t key, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                   intptr_t) {
  g_firings.at.push_back(kvmillis() - g_firings.start);
  if (key == 1 && g_firings.at.size() == 1) {
    kvtimer_add(rearrange, object, 30, 2);
    kvtimer_change(500, object, 1);
  }
  if (key == 2) kvtimer_remove(object, 2);
  return 0;
}

TEST_F(Timers, TimersAddedAndChangedInACallbackSetTheNextWait) {
  g_firings = {};
  g_firings.start = kvmillis();
  static int object;
  kvtimer_add(rearrange, reinterpret_cast<intptr_t>(&object), 100, 1);
  // The loop sleeps exactly as long as the idle wait says. Timer 2 sits
  // after timer 1 in the table and so takes the tick it was added in.
  for (;;) {
    const int64_t wait = kivo::core::ms_until_next_tick_work();
    if (kvmillis() + wait - g_firings.start > 1200) break;
    advance_ms(wait);
    kvpump();
  }
  EXPECT_EQ(g_firings.at, (std::vector<int64_t>{100, 120, 600, 1100}));
}

TEST_F(Timers, PendingTicksAreCappedAtTenThousand) {
  g_firings = {};
  static int object;
  kvtimer_add(record, reinterpret_cast<intptr_t>(&object), 10, 0);
  advance_ms(150000);
  for (int i = 0; i < 1200; ++i) kvpump();
  EXPECT_EQ(g_firings.count, 10000);
}

TEST_F(Timers, ReAddingRearmsAndChangeKeepsElapsedTime) {
  g_firings = {};
  g_firings.start = kvmillis();
  static int object;
  const intptr_t obj = reinterpret_cast<intptr_t>(&object);
  kvtimer_add(record, obj, 50, 7);
  run_ms(40);
  kvtimer_add(record, obj, 50, 7);  // re-arm: elapsed back to 0
  run_ms(40);
  EXPECT_TRUE(g_firings.at.empty());
  kvtimer_change(20, obj, 7);  // 40 ms elapsed >= 20: fires on the next tick, twice
  run_ms(10);
  EXPECT_EQ(g_firings.at, (std::vector<int64_t>{90, 90}));
}

TEST_F(Timers, ACallbackMayRemoveItsOwnEntry) {
  g_firings = {};
  static int object;
  kvtimer_add(remove_self, reinterpret_cast<intptr_t>(&object), 1, 0);  // due ten times per tick
  run_ms(50);
  EXPECT_EQ(g_firings.count, 1);
}

TEST_F(Timers, TableHoldsAHundredEntries) {
  static int objects[101];
  for (int i = 0; i < 100; ++i) ASSERT_GE(kvtimer_add(record, reinterpret_cast<intptr_t>(&objects[i]), 10, 0), 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(kvtimer_add(record, reinterpret_cast<intptr_t>(&objects[100]), 10, 0), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "too many timers !\n");
  kvtimer_remove(reinterpret_cast<intptr_t>(&objects[3]), 0);
  EXPECT_EQ(kvtimer_add(record, reinterpret_cast<intptr_t>(&objects[100]), 10, 0), 3) << "the freed entry is reused";
}

TEST_F(Timers, ZeroIntervalIsTreatedAsOneMillisecond) {
  g_firings = {};
  static int object;
  ASSERT_GE(kvtimer_add(record, reinterpret_cast<intptr_t>(&object), 0, 0), 0);
  run_ms(10);
  EXPECT_EQ(g_firings.count, 10);
}

TEST_F(Timers, KvTimerPostsItsCodeUnlessAModalWaitRuns) {
  kvTimer timer(100);
  EXPECT_GE(timer.code, 1000000);
  run_ms(100);
  EXPECT_EQ(kvpollevent(), timer.code);
  EXPECT_EQ(kvpollevent(), 0);

  kvTimer other;  // not started
  kvpostevent(1);
  // While waiting for `other` (never fires) the timer's firings are lost, not queued.
  static int quitter;
  kvtimer_add(
      [](intptr_t, int, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) -> intptr_t {
        kvpostevent(555);
        return 0;
      },
      reinterpret_cast<intptr_t>(&quitter), 350, 0);
  EXPECT_EQ(kvwaitfor(1, 555), 555);
  EXPECT_EQ(kvqueued(), 0) << "timer codes were not posted during the modal wait";
}

TEST_F(Timers, DestroyedKvTimerStopsFiring) {
  {
    kvTimer timer(20);
  }
  run_ms(100);
  EXPECT_EQ(kvpollevent(), 0);
}

TEST_F(Timers, TimedWaitKeepsPumpingAndReturnsAfterItsTime) {
  auto& clock = kivo::port::backend().clock();
  const int64_t start = clock.now_ms();
  kvwait_ms(250);
  const int64_t waited = clock.now_ms() - start;
  EXPECT_GE(waited, 250);
  EXPECT_LT(waited, 280);
  kvwait(0);
  EXPECT_EQ(clock.now_ms(), start + waited) << "a zero wait returns at once";
}

TEST_F(Timers, TickRatesOtherThanOneHundredUseCoarseMode) {
  static int ticks;
  ticks = 0;
  kvtick_start([](int) { ++ticks; }, 10);  // 100 ms period: every second 50 ms firing adds a tick
  EXPECT_TRUE(kvtick_coarse());
  run_ms(1000);
  EXPECT_GE(ticks, 9);
  EXPECT_LE(ticks, 10);
  kvtick_start([](int) { ++ticks; }, 100);
  EXPECT_FALSE(kvtick_coarse());
}

}  // namespace
