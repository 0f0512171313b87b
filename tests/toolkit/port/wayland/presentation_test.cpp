// Vertical-blank times from the compositor's presentation feedback, and the
// point where a compositor that never answers is no longer asked.
#include <gtest/gtest.h>

#include "toolkit/port/wayland/presentation.h"

namespace kivo::port::wayland {
namespace {

constexpr int64_t kRefreshNs = 16'666'667;  // 60 Hz
constexpr int64_t kPeriodUs = 16'666;

TEST(PresentationTiming, BlanksFollowTheLastPresentationByWholePeriods) {
  // The presentation clock and the toolkit clock run from different zeros.
  constexpr int64_t kClockNowNs = 9'000'000'000'000;
  constexpr int64_t kNowUs = 500'000'000;
  struct Case {
    const char* what;
    int64_t presented_ago_us;  // before kNowUs
    int64_t refresh_ns;
    int64_t asked_at_us;       // after kNowUs
    bool answers;
    int64_t last_vblank_us;    // when it answers
  };
  const Case cases[] = {
      {"just presented", 3'000, kRefreshNs, 0, true, kNowUs - 3'000},
      {"a period and a bit later", 3'000, kRefreshNs, 20'000, true, kNowUs - 3'000 + kPeriodUs},
      {"ten periods later", 0, kRefreshNs, 10 * kPeriodUs + 5, true, kNowUs + 10 * kPeriodUs},
      {"a presentation a little ahead of our clock", -2'000, kRefreshNs, 0, true, kNowUs + 2'000},
      {"refresh unknown", 3'000, 0, 0, false, 0},
      {"no monitor's refresh (1 µs)", 3'000, 1'000, 0, false, 0},
      {"presented minutes ago", 300'000'000, kRefreshNs, 0, false, 0},
      {"fresh, then no presentation for two seconds", 0, kRefreshNs, 2'000'000, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PresentationTiming timing;
    timing.requested();
    timing.presented(kClockNowNs - c.presented_ago_us * 1000, c.refresh_ns, kClockNowNs, kNowUs);
    int64_t last = -1, period = -1;
    ASSERT_EQ(timing.timing(kNowUs + c.asked_at_us, last, period), c.answers);
    if (!c.answers) continue;
    EXPECT_EQ(last, c.last_vblank_us);
    EXPECT_EQ(period, kPeriodUs);
    EXPECT_LE(last, kNowUs + c.asked_at_us + (c.presented_ago_us < 0 ? -c.presented_ago_us : 0));
  }
}

TEST(PresentationTiming, NothingBeforeTheFirstPresentation) {
  PresentationTiming timing;
  int64_t last = 0, period = 0;
  EXPECT_FALSE(timing.timing(1'000'000, last, period));
  timing.requested();
  timing.discarded();  // the frame was never shown
  EXPECT_FALSE(timing.timing(1'000'000, last, period));
}

TEST(PresentationTiming, AskingStopsWhereTheCompositorNeverPresents) {
  enum Answer { None, Discarded, Presented };
  struct Case {
    const char* what;
    Answer first;  // the answer to the first request
    bool still_asking;
  };
  const Case cases[] = {
      {"never answers", None, false},
      {"only ever discards", Discarded, false},
      {"presented once, then busy", Presented, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PresentationTiming timing;
    EXPECT_TRUE(timing.worth_asking()) << "asks at first";
    timing.requested();
    if (c.first == Discarded) timing.discarded();
    if (c.first == Presented) timing.presented(1'000'000'000, kRefreshNs, 1'000'000'000, 1'000'000);
    // A few frames may be in flight before the first answer comes.
    for (int i = 1; i < PresentationTiming::kGiveUpAfter - 1; ++i) timing.requested();
    EXPECT_TRUE(timing.worth_asking());
    for (int i = 0; i < 3; ++i) timing.requested();
    EXPECT_EQ(timing.worth_asking(), c.still_asking);
  }
}

}  // namespace
}  // namespace kivo::port::wayland
