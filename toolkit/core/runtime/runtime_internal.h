// Connections between the runtime's own files. Not for other areas.
#pragma once

namespace kivo::core {

// Marks the display live (once) and broadcasts the first-time redraw.
void make_display_live();
// Delivers pending ticks of the periodic tick (at most 10 per call).
void deliver_ticks();
// How long the idle wait may sleep before ticks are due again (ms; 0 when
// some are pending already).
int idle_wait_ms();

// Empties the timer table and stops the periodic tick (part of kvruntime_reset).
void reset_timers();

}  // namespace kivo::core
