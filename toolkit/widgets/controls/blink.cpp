#include "toolkit/widgets/controls/blink.h"

#include "toolkit/core/runtime/runtime.h"
#include "toolkit/widgets/base/base.h"

void kvBlink::start(kvControl* owner) {
  owner_ = owner;
  on_ = true;
  running_ = true;
  kvtimer_add(&kvBlink::tick, reinterpret_cast<intptr_t>(this), kvblink_ms, 0);
}

void kvBlink::stop() {
  if (running_) kvtimer_remove(reinterpret_cast<intptr_t>(this), 0);
  running_ = false;
  on_ = true;
}

intptr_t kvBlink::tick(intptr_t object, int, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                       intptr_t) {
  auto* b = reinterpret_cast<kvBlink*>(object);
  b->on_ = !b->on_;
  if (b->owner_) b->owner_->send_self(KV_CHILD_REDRAW);
  return 0;
}
