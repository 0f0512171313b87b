// Connections between the runtime's own files. Not for other areas.
#pragma once

#include <cstdint>

namespace kivo::core {

// Marks the display live (once) and broadcasts the first-time redraw.
void make_display_live();
// Delivers pending ticks of the periodic tick (at most 10 per call).
void deliver_ticks();
// Milliseconds until a tick can do something (for the timer table: until
// its first entry comes due); 0 when ticks are pending, -1 when nothing will
// ever be due (no tick, or an empty table).
int64_t ms_until_next_tick_work();
// The longest idle wait even when nothing is due.
constexpr int kLongestIdleWaitMs = 1000;
// How long the idle wait may sleep: until the next tick work (1 ms steps on
// a virtual clock), at most kLongestIdleWaitMs.
int idle_wait_ms();

// Empties the timer table and stops the periodic tick (part of kvruntime_reset).
void reset_timers();

}  // namespace kivo::core
