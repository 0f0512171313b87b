// Hover handling: while the pointer rests on the line, scrolling pauses and
// the line is brought to the front. Main thread (the 200 ms tick).
#pragma once

// The pause a resting pointer keeps up, in ms (the frame clock counts it
// down; the next tick renews it).
constexpr int kHoverPauseMs = 1000;

// One 200 ms look at where the pointer is.
void HandleHover();
