// Frame timing from wp_presentation feedback: when the compositor last put
// the line's frame on the screen and its refresh period, read back as the
// time of the latest vertical blank. Compositors that never answer the
// feedback with "presented" (sway 1.7 on its headless backend discards some
// and keeps the rest unanswered) are given up on after a few frames, so that
// unanswered requests do not pile up on either side.
#pragma once

#include <cstdint>
#include <mutex>

namespace kivo::port::wayland {

class PresentationTiming {
 public:
  // Requests without a "presented" after which asking stops for good
  // (unless the compositor presented one before).
  static constexpr int kGiveUpAfter = 8;
  // A presentation older than this tells nothing of the blanks now.
  static constexpr int64_t kFreshUs = 1'000'000;

  // Feedback was asked for with a commit.
  void requested();
  // An answer: "presented" at `presented_ns` of the presentation clock,
  // whose time now is `clock_now_ns`, with the output's refresh period
  // (0 = not known); `now_us` is the toolkit clock now.
  void presented(int64_t presented_ns, int64_t refresh_ns, int64_t clock_now_ns, int64_t now_us);
  // An answer: the frame was never shown (replaced, or the surface hidden).
  void discarded();
  // Whether a commit should still ask for feedback.
  bool worth_asking() const;
  // The latest blank at or before `now_us` (whole periods on from the last
  // presentation) and the period; false without a fresh presentation with a
  // known refresh period.
  bool timing(int64_t now_us, int64_t& last_vblank_us, int64_t& period_us) const;

 private:
  mutable std::mutex mutex_;
  int unanswered_ = 0;
  bool presented_ever_ = false;
  bool have_presented_ = false;
  int64_t presented_us_ = 0;
  int64_t period_us_ = 0;
};

}  // namespace kivo::port::wayland
