// Presentation feedback turned into vertical-blank times.
#include "toolkit/port/wayland/presentation.h"

namespace kivo::port::wayland {

void PresentationTiming::requested() {
  std::lock_guard lock(mutex_);
  if (unanswered_ < kGiveUpAfter) ++unanswered_;
}

void PresentationTiming::presented(int64_t presented_ns, int64_t refresh_ns, int64_t clock_now_ns, int64_t now_us) {
  std::lock_guard lock(mutex_);
  unanswered_ = 0;
  presented_ever_ = true;
  // The presentation clock's "ago" carried over to the toolkit clock.
  const int64_t ago_us = (clock_now_ns - presented_ns) / 1000;
  if (ago_us < -kFreshUs || ago_us > kFreshUs) return;  // a clock of another kind
  have_presented_ = true;
  presented_us_ = now_us - ago_us;
  // A period outside 10..500 Hz is no refresh a monitor has.
  period_us_ = refresh_ns >= 2'000'000 && refresh_ns <= 100'000'000 ? refresh_ns / 1000 : 0;
}

void PresentationTiming::discarded() {
  // Not an answer that shows the compositor ever presents: wlroots discards
  // a frame that a later commit replaced before its output showed it, and
  // keeps the feedback of a shown one until its output reports the
  // presentation, which the headless output never does.
}

bool PresentationTiming::worth_asking() const {
  std::lock_guard lock(mutex_);
  return presented_ever_ || unanswered_ < kGiveUpAfter;
}

bool PresentationTiming::timing(int64_t now_us, int64_t& last_vblank_us, int64_t& period_us) const {
  std::lock_guard lock(mutex_);
  if (!have_presented_ || period_us_ <= 0) return false;
  const int64_t since = now_us - presented_us_;
  if (since > kFreshUs) return false;
  last_vblank_us = since <= 0 ? presented_us_ : presented_us_ + since / period_us_ * period_us_;
  period_us = period_us_;
  return true;
}

}  // namespace kivo::port::wayland
