#include <atomic>
#include <chrono>
#include <thread>

#include "support/test_support.h"
#include "toolkit/port/os_time.h"

namespace {

// The timers' wakeable sleep: a wake that comes before the sleep is not
// lost, one that comes during it ends it long before its deadline, and each
// wake is taken once.
TEST(RealClock, WaiterEndsItsSleepOnAWakeGivenBeforeOrDuringIt) {
  using kivo::port::os_monotonic_ns;
  auto waiter = kivo::port::make_os_waiter();
  const int64_t far = os_monotonic_ns() + 60'000'000'000;  // a minute ahead
  // Each sleep that should end early has ten seconds before the test fails.
  auto sleep_until_woken = [&] {
    const int64_t give_up = os_monotonic_ns() + 10'000'000'000;
    while (!waiter->take_wake() && os_monotonic_ns() < give_up) waiter->wait_until_ns(far);
    return os_monotonic_ns() < give_up;
  };
  EXPECT_FALSE(waiter->take_wake());
  waiter->wake();
  EXPECT_TRUE(sleep_until_woken());  // woken before it slept
  EXPECT_FALSE(waiter->take_wake());  // taken once
  std::atomic<bool> asleep{false};
  std::thread waker([&] {
    while (!asleep) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // into the sleep
    waiter->wake();
  });
  asleep = true;
  EXPECT_TRUE(sleep_until_woken());
  waker.join();
  // Without a wake the deadline ends it.
  const int64_t deadline = os_monotonic_ns() + 5'000'000;
  while (os_monotonic_ns() < deadline) waiter->wait_until_ns(deadline);
  EXPECT_FALSE(waiter->take_wake());
}

}  // namespace
