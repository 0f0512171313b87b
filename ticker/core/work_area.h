// The work area of the primary monitor at start, before the line reserved
// anything: where a docked line goes and what the program gives back at its
// end. Main thread only.
#pragma once

#include "toolkit/port/desktop.h"

struct WorkAreaAtStartRecord {
  // Follows a change of the screen size, keeping its distances from the
  // screen's edges (panels keep their thickness).
  kivo::port::Rect area;
  // The bounds of the primary monitor the area belongs to; both are read
  // at the first use when ReadInitialWorkArea did not run.
  kivo::port::Rect bounds;
  bool known = false;
};
extern WorkAreaAtStartRecord WorkAreaAtStart;

// Reads the work area and the screen size as the initial work area and logs
// "work area: t=%d b=%d l=%d r=%d" (start-up).
void ReadInitialWorkArea();
kivo::port::Rect InitialWorkArea();
