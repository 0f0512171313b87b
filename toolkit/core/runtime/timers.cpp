// The periodic tick and the timer table on top of it.
//
// No thread counts the ticks: the entry thread reads the port clock when it
// delivers (kvpump, kvidle) and counts the ticks that came due since the
// last look, delivering at most ten per pass, so late ticks are caught up
// gradually. Between passes it sleeps until the next moment a tick can do
// something (for the timer table: the tick at which its first entry comes
// due) or until a window-system event arrives.
#include <algorithm>
#include <cstdio>

#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/runtime/runtime_internal.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"

namespace {

constexpr unsigned kMaxPending = 10000;
constexpr int kTicksPerDelivery = 10;
constexpr int kWindowTimerMs = 50;
constexpr int kTickMs = 10;  // worth of one tick of the timer table
// On a real clock a backlog this long is a stall (suspend, debugger): the
// ticks start afresh instead of firing thousands of times in a row.
constexpr int64_t kStallTicks = 1000;

// Entry thread only.
struct Tick {
  void (*function)(int) = nullptr;
  int period_ms = 10;
  unsigned pending = 0;
  bool enabled = false;
  bool stop_hook = false;
  // Coarse mode: a 50 ms window-system timer handled in the pump drives the
  // tick; next_ms is then that timer's next firing.
  bool coarse = false;
  int64_t next_ms = 0;  // clock time of the next tick (or window timer)
  int window_firings = 0;
};

struct TimerEntry {
  kvcallback callback = nullptr;
  intptr_t object = 0;  // 0 = free entry
  int interval = 0;
  int elapsed = 0;
  intptr_t key = 0;
};

struct Table {
  bool ready = false;
  TimerEntry entries[kvtimer_table_size];
  int high_water = 0;
};

Tick& tick() {
  static Tick state;
  return state;
}

Table& table() {
  static Table state;
  return state;
}

kivo::port::Clock& port_clock() { return kivo::port::backend().clock(); }

void stop_tick() { tick().enabled = false; }

void add_pending(Tick& t, int64_t ticks) {
  t.pending = unsigned(std::min<int64_t>(int64_t(t.pending) + ticks, kMaxPending));
}

// Moves the ticks that came due by `now` into the pending count.
void count_due_ticks(Tick& t, int64_t now) {
  if (!t.function || !t.enabled || now < t.next_ms) return;
  if (t.coarse) {
    // Like a window-system timer: one firing however late, the next one a
    // whole interval after this look.
    t.next_ms = now + kWindowTimerMs;
    if (t.period_ms < kWindowTimerMs) {
      add_pending(t, kWindowTimerMs / t.period_ms);
    } else if (++t.window_firings >= t.period_ms / kWindowTimerMs) {
      t.window_firings = 0;
      add_pending(t, 1);
    }
    return;
  }
  int64_t due = (now - t.next_ms) / t.period_ms + 1;
  t.next_ms += due * t.period_ms;
  if (due > kStallTicks && !port_clock().is_virtual()) {
    due = 1;
    t.next_ms = now + t.period_ms;
  }
  add_pending(t, due);
}

void table_tick(int ticks) {
  Table& tb = table();
  for (int i = 0; i < tb.high_water; ++i) {
    TimerEntry& e = tb.entries[i];
    if (!e.object) continue;
    e.elapsed += ticks * kTickMs;
    const intptr_t object = e.object, key = e.key;
    while (e.object && e.elapsed >= e.interval) {
      e.elapsed -= e.interval;
      e.callback(object, kvtimer_message, key, 0, 0, 0, 0, 0, 0, 0);
      // The callback may have freed its entry or handed it to another timer.
      if (e.object != object || e.key != key) break;
    }
  }
}

// Ticks of the table until its first entry comes due (at least 1), or -1
// when the table is empty.
int64_t table_ticks_until_due() {
  const Table& tb = table();
  int64_t soonest = -1;
  for (int i = 0; i < tb.high_water; ++i) {
    const TimerEntry& e = tb.entries[i];
    if (!e.object) continue;
    const int64_t ticks = std::max<int64_t>(1, (int64_t(e.interval) - e.elapsed + kTickMs - 1) / kTickMs);
    if (soonest < 0 || ticks < soonest) soonest = ticks;
  }
  return soonest;
}

TimerEntry* find_entry(intptr_t object, intptr_t key) {
  Table& tb = table();
  if (!tb.ready || !object) return nullptr;
  for (int i = 0; i < tb.high_water; ++i)
    if (tb.entries[i].object == object && tb.entries[i].key == key) return &tb.entries[i];
  return nullptr;
}

}  // namespace

namespace kivo::core {

void deliver_ticks() {
  Tick& t = tick();
  if (!t.function || !t.enabled) return;
  count_due_ticks(t, port_clock().now_ms());
  // Ticks before the table's first entry comes due only add to the elapsed
  // times: they go in one step, so that a sleep over many of them costs one
  // pass, not one pass per ten ticks.
  if (t.function == table_tick && t.pending > 1) {
    const int64_t idle = std::min<int64_t>(table_ticks_until_due(), t.pending) - 1;
    if (idle > 0) {
      t.pending -= unsigned(idle);
      table_tick(int(idle));
    }
  }
  for (int i = 0; i < kTicksPerDelivery && t.pending > 0 && t.enabled; ++i) {
    --t.pending;
    t.function(1);
  }
}

int64_t ms_until_next_tick_work() {
  Tick& t = tick();
  if (!t.function || !t.enabled) return -1;
  const int64_t now = port_clock().now_ms();
  count_due_ticks(t, now);
  const int64_t next = std::max<int64_t>(0, t.next_ms - now);
  // Every tick of another tick function (and every firing of the coarse
  // window timer) may matter; the table's ticks matter from the one at which
  // its first entry comes due, counting those already pending.
  if (t.function != table_tick || t.coarse) return t.pending > 0 ? 0 : next;
  const int64_t ticks = table_ticks_until_due();
  if (ticks < 0) return -1;
  if (t.pending >= ticks) return 0;
  return next + (ticks - t.pending - 1) * t.period_ms;
}

int idle_wait_ms() {
  const int64_t due = ms_until_next_tick_work();
  if (due == 0) return 0;
  // On a virtual clock a wait moves time on: steps of 1 ms, as tests expect.
  if (port_clock().is_virtual()) return 1;
  // With nothing due at all the wait still ends now and then: a safety net
  // for a wake-up some source failed to give.
  if (due < 0 || due > kLongestIdleWaitMs) return kLongestIdleWaitMs;
  return int(due);
}

void reset_timers() {
  stop_tick();
  Tick& t = tick();
  t.function = nullptr;
  t.pending = 0;
  t.stop_hook = false;
  t.coarse = false;
  t.window_firings = 0;
  table() = Table{};
}

}  // namespace kivo::core

void kvtick_start(void (*function)(int), int rate) {
  Tick& t = tick();
  if (rate < 1) rate = 1;
  if (rate > 1000) rate = 1000;
  t.function = function;
  if (!t.stop_hook) t.stop_hook = kvatexit(stop_tick);
  const int64_t now = port_clock().now_ms();
  t.period_ms = 1000 / rate;
  // Rates other than 100 ticks a second, and clocks that cannot time 10 ms,
  // run on the coarse 50 ms timer.
  const bool was_coarse = t.coarse && t.enabled;
  t.coarse = port_clock().min_period_ms() > 40 || rate != 100;
  if (t.coarse) {
    if (!was_coarse) {
      t.next_ms = now + kWindowTimerMs;
      t.window_firings = 0;
    }
  } else {
    t.next_ms = now + t.period_ms;
  }
  t.pending = 0;
  t.enabled = true;
}

bool kvtick_coarse() { return tick().coarse; }

unsigned kvtick_pending() {
  Tick& t = tick();
  count_due_ticks(t, port_clock().now_ms());
  return t.pending;
}

int kvtimer_add(kvcallback callback, intptr_t object, int interval, intptr_t key) {
  Table& tb = table();
  if (!tb.ready) {
    tb = Table{};
    tb.ready = true;
    kvtick_start(table_tick, 100);
  }
  if (interval < 1) interval = 1;
  if (TimerEntry* e = find_entry(object, key)) {
    e->interval = interval;
    e->elapsed = 0;
    return int(e - tb.entries);
  }
  if (!object || !callback) return -1;
  for (int i = 0; i < kvtimer_table_size; ++i) {
    TimerEntry& e = tb.entries[i];
    if (e.object) continue;
    e = TimerEntry{callback, object, interval, 0, key};
    if (i + 1 > tb.high_water) tb.high_water = i + 1;
    return i;
  }
  std::printf("too many timers !\n");
  return -1;
}

void kvtimer_remove(intptr_t object, intptr_t key) {
  if (TimerEntry* e = find_entry(object, key)) *e = TimerEntry{};
}

void kvtimer_change(int interval, intptr_t object, intptr_t key) {
  if (TimerEntry* e = find_entry(object, key)) e->interval = interval < 1 ? 1 : interval;
}

bool kvtimer_active(intptr_t object, intptr_t key) { return find_entry(object, key) != nullptr; }

// ---- kvTimer -----------------------------------------------------------------

static intptr_t kvtimer_fired(intptr_t object, int, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                              intptr_t, intptr_t, intptr_t) {
  const kvTimer* timer = reinterpret_cast<const kvTimer*>(object);
  if (!kvmodal_wait() && kvqueue_has_room()) kvpostevent(timer->code);
  return 0;
}

kvTimer::kvTimer() : code(kvnewid()) {}

kvTimer::kvTimer(int interval) : code(kvnewid()) { start(interval); }

kvTimer::~kvTimer() { stop(); }

void kvTimer::start(int new_interval) {
  interval = new_interval;
  kvtimer_add(kvtimer_fired, reinterpret_cast<intptr_t>(this), new_interval, 0);
}

void kvTimer::stop() { kvtimer_remove(reinterpret_cast<intptr_t>(this), 0); }

bool kvTimer::running() const { return kvtimer_active(reinterpret_cast<intptr_t>(this), 0); }
