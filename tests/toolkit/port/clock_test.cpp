#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"
#include "toolkit/port/headless/control.h"
#include "toolkit/port/os_services.h"

namespace {

using kivo::port::backend;

class VirtualClockTest : public kivo::test::HeadlessTest {};

TEST_F(VirtualClockTest, SleepingAdvancesVirtualTime) {
  auto& clock = backend().clock();
  const int64_t start = clock.now_us();
  clock.sleep_us(2500);
  EXPECT_EQ(clock.now_us(), start + 2500);
}

TEST_F(VirtualClockTest, SwitchingIsRefusedWhileTimersRun) {
  auto& clock = backend().clock();
  auto far_off = [](void*, int64_t now) -> int64_t { return now + 1'000'000; };
  const int handle = clock.start_scheduled(clock.now_us() + 1000, far_off, nullptr);
  ASSERT_GT(handle, 0);
  EXPECT_FALSE(kivo::port::headless::control()->set_virtual_time(false));
  clock.stop_scheduled(handle);
  EXPECT_TRUE(kivo::port::headless::control()->set_virtual_time(false));
}

// A real-time timer stopped while its callback runs, and that callback reads
// the clock: stopping waits for the callback, so it must not hold what the
// callback needs (the frame clock reads the time in every look).
TEST_F(VirtualClockTest, StoppingARealTimerWhoseCallbackReadsTheClockReturns) {
  ASSERT_TRUE(kivo::port::headless::control()->set_virtual_time(false));
  struct Shared {
    std::atomic<bool> inside{false}, stopping{false};
  } shared;
  auto look = [](void* user, int64_t) -> int64_t {
    auto& s = *static_cast<Shared*>(user);
    s.inside = true;
    while (!s.stopping) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the stop is under way now
    return backend().clock().now_us() + 1'000'000;
  };
  const int handle = backend().clock().start_scheduled(0, look, &shared);
  ASSERT_GT(handle, 0);
  while (!shared.inside) std::this_thread::yield();
  std::atomic<bool> stopped{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 1000 && !stopped; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (stopped) return;
    std::fprintf(stderr, "stop_scheduled did not return within 10 s: deadlock\n");
    std::_Exit(1);
  });
  shared.stopping = true;
  backend().clock().stop_scheduled(handle);
  stopped = true;
  watchdog.join();
}

TEST(BackendChoice, HeadlessCanAlwaysBeChosenAndUnknownNamesAreRefused) {
  EXPECT_TRUE(kivo::port::use_backend("headless"));
  EXPECT_STREQ(backend().name(), "headless");
  EXPECT_FALSE(kivo::port::use_backend("no-such-backend"));
  EXPECT_STREQ(backend().name(), "headless");
}

}  // namespace

namespace {

// A scheduled timer that asks for the deadlines of a list, one after another.
struct Schedule {
  kivo::port::Clock* clock = nullptr;
  std::vector<int64_t> asks;  // relative to the first run
  std::vector<int64_t> ran;
  int64_t origin = 0;
  static int64_t run(void* user, int64_t now) {
    auto* self = static_cast<Schedule*>(user);
    if (self->ran.empty()) self->origin = now;
    self->ran.push_back(now - self->origin);
    const size_t i = self->ran.size() - 1;
    return self->origin + (i < self->asks.size() ? self->asks[i] : 1000000);
  }
};

TEST_F(VirtualClockTest, ScheduledTimerRunsAtTheDeadlinesItAsksFor) {
  auto& clock = backend().clock();
  const int64_t start = clock.now_us();
  Schedule s{&clock, {16667, 20000, 20010, 90000}, {}, 0};
  const int handle = clock.start_scheduled(start + 500, Schedule::run, &s);
  ASSERT_GT(handle, 0);
  advance_ms(50);
  // 20010 is only 10 µs after 20000: moved to the smallest step.
  EXPECT_EQ(s.ran, (std::vector<int64_t>{0, 16667, 20000, 20100}));
  // A wake runs it at once instead of at 90000.
  clock.wake_scheduled(handle);
  advance_ms(0);
  ASSERT_EQ(s.ran.size(), 5u);
  EXPECT_EQ(s.ran.back(), clock.now_us() - s.origin);
  clock.stop_scheduled(handle);
  advance_ms(200);
  EXPECT_EQ(s.ran.size(), 5u);
}

TEST(RealClock, ScheduledTimerSleepsUntilWoken) {
  auto clock = kivo::port::make_os_clock();
  std::atomic<int> runs{0};
  auto run = [](void* user, int64_t now) -> int64_t {
    static_cast<std::atomic<int>*>(user)->fetch_add(1);
    return now + 10'000'000;  // ten seconds from now
  };
  const int handle = clock->start_scheduled(0, run, &runs);
  ASSERT_GT(handle, 0);
  while (runs.load() < 1) clock->sleep_us(1000);
  clock->sleep_us(20000);
  EXPECT_EQ(runs.load(), 1);  // asleep, not polling
  clock->wake_scheduled(handle);
  const int64_t woken = clock->now_us();
  while (runs.load() < 2 && clock->now_us() - woken < 2'000'000) clock->sleep_us(500);
  EXPECT_EQ(runs.load(), 2);
  clock->stop_scheduled(handle);  // returns although the deadline is far away
}

}  // namespace
