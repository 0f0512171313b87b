// Desktop placement: the line's reserved strip of the work area (a strut of
// the line window where the window manager derives the work area from
// struts), other windows moved out of it, the desktop and top layers, the
// tray and the daily auto-hide schedule. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "ticker/core/work_area.h"
#include "toolkit/port/desktop.h"

// A line whose top lies this low counts as being at the bottom of the screen.
constexpr int kBottomLineFrom = 400;
// Windows overlapping the strip by at most this many pixels are left alone.
constexpr int kMoverTolerance = 4;
// The tool-tip of the tray icon (the line window's title while in the tray).
constexpr const char* kTrayTitle = "Vabrel";

struct DesktopPlacementRecord {
  // The work area is changed by the ticker, and the one it set: the rows
  // [reservedTop, reservedBottom) and columns [reservedLeft, reservedRight)
  // left free on the display the line ran on (the retracer's numbering).
  bool reserved = false;
  int reservedTop = 0, reservedBottom = 0, reservedLeft = 0, reservedRight = 0;
  int reservedDisplay = 0;
  // The visibility the auto-hide schedule decided last: -1 none yet, 0
  // hidden, 1 visible.
  int autoHideVisible = -1;
};
extern DesktopPlacementRecord DesktopPlacement;


// Reserves the strip of the line (at the top, or at the bottom when lineY is
// 400 or more) on the display it runs on and, with moveWindows, moves
// overlapping windows out of it.
void ReserveWorkArea(bool moveWindows);
// Gives the initial work area back.
void RestoreWorkArea();
// Once a second while reserved: reserves again when the strip was given
// back or the screen changed its size.
void CheckDesktopSize();
// A monitor came, went or moved: a line on a display that is gone goes to
// the primary one, a line on a display that moved follows it (main loop,
// once a second).
void FollowDisplayChanges();
// After the line window was opened anew: its reservation moves with it,
// to another display too.
void RenewReservationOnLine();

// The window mover's decision for one window and the reserved rows
// [top, bottom): false when the window stays; otherwise `moved` is its new
// outer rectangle.
bool PlanWindowMove(const kivo::port::TopLevelWindow& window, int top, int bottom, kivo::port::Rect& moved);
// Moves every top-level window that overlaps the reserved strip out of it.
void MoveWindowsOutOfStrip();

// Every main-loop turn with stayOnDesktop: the line on the desktop layer,
// lifted above the desktop window when that covers it.
void KeepOnDesktop();
// Once a second with overScreensaver: the line above whatever covers it.
void KeepOnTop();

// Acts on what the frame clock left for the main thread (TakeFrameNotices):
// its log lines, giving back the pointer capture when a pause ended, and the
// line's going away and coming back with an empty text. Main loop, each turn.
void HandleFrameNotices();

// Hides the line behind its tray icon; false (the line stays on the screen,
// logged) when no notification area runs. Unless keepSettings, the
// settings window closes.
bool HideToTray(bool keepSettings);
// The line is shown again (after the window layer took the icon away).
void RestoreFromTray();
// Takes the icon away, shows the line and restores it (auto-hide, a text
// that is no longer empty).
void ShowLineFromTray();
// Removes the icon without showing the line (the program ends).
void LeaveTray();

// Whether the line is visible at minute `now` of the day with the cycle of
// `run` visible and `pause` hidden minutes from minute `start` on.
bool AutoHideVisibleAt(int now, int start, int run, int pause);
// The auto-hide schedule at minute `now` of the day (EvaluateAutoHide reads
// the clock).
void EvaluateAutoHideAt(int now);
void EvaluateAutoHide();
