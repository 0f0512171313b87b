#include "ticker/control/desktop_placement.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "ticker/core/cross_calls.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/status.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "ticker/display/slide_show.h"
#include "ticker/control/settings_window_calls.h"
#include "toolkit/core/window/window.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/display.h"
#include "toolkit/port/monitors.h"
#include "toolkit/port/tray.h"
#include "toolkit/port/windows.h"

DesktopPlacementRecord DesktopPlacement;

namespace {

using kivo::port::Rect;

kivo::port::Desktop& Desktop() { return kivo::port::backend().desktop(); }

kivo::port::WindowId LineHandle() { return LineWindow.open ? LineWindow.window.llwin.handle : 0; }

// Titles of windows the mover never touches: the desktop and ticker lines.
constexpr const char* kUntouchableTitles[] = {"Program Manager", "Tovomir", "VABREL ScrollerWin", "Orvalune", "VABREL"};
constexpr size_t kTitleMax = 999;

bool Untouchable(const kivo::port::TopLevelWindow& w) {
  const std::string title = w.title.substr(0, kTitleMax);
  if (title.empty()) return true;
  for (const char* name : kUntouchableTitles)
    if (title.find(name) != std::string::npos) return true;
  // Ours; minimised or not shown; placed by the window manager itself
  // (desktop, panels, maximised and full-screen windows follow the work area).
  return w.ours || w.minimised || !w.visible || w.is_desktop || w.is_dock || w.maximised || w.full_screen;
}

bool LineOnPrimary() { return Retracer.currentDisplay <= 1; }

// What the line's strip is cut from: the primary display's initial work
// area, or another display as a whole.
Rect LineDisplayArea() {
  if (LineOnPrimary()) return InitialWorkArea();
  return {DisplayOriginX(), DisplayOriginY(), Retracer.screenWidth.load(), Retracer.screenHeight.load()};
}

// Puts the reservation on the line window where the window manager derives
// the work area from struts. False when nothing could be reserved now.
bool ApplyStrut() {
  const kivo::port::WindowId line = LineHandle();
  if (!line) return false;
  const DesktopPlacementRecord& d = DesktopPlacement;
  const Rect area = LineDisplayArea();
  const int screenHeight = kivo::port::backend().display().screen_height();
  // Struts count from the screen's edges; the strip spans the area's width,
  // so that a line on another display takes nothing from the primary one.
  const int start = area.x, end = area.x + area.width;
  if (d.reservedBottom < area.y + area.height)
    return Desktop().reserve_strip(line, kivo::port::Edge::Bottom, screenHeight - d.reservedBottom, start, end);
  if (d.reservedTop > area.y) return Desktop().reserve_strip(line, kivo::port::Edge::Top, d.reservedTop, start, end);
  Desktop().release_strip(line);
  return true;
}

}  // namespace

void HandleFrameNotices() {
  const unsigned notices = TakeFrameNotices();
  if (!notices) return;
  if (notices & kNoticeReleaseCapture) kvllgui_releasecapture();
  if (notices & kNoticeTextEmpty) HideToTray(true);
  if ((notices & kNoticeTextBack) && TickerState.line.inTray) ShowLineFromTray();
}

void ReserveWorkArea(bool moveWindows) {
  const TickerSettingsRecord& s = TickerSettings;
  DesktopPlacementRecord& d = DesktopPlacement;
  const Rect area = LineDisplayArea();
  int top = area.y, bottom = area.y + area.height;
  const int left = area.x, right = area.x + area.width;
  if (s.lineY >= kBottomLineFrom)
    bottom = DisplayOriginY() + s.lineY;
  else
    top = area.y + LineHeight() + 2 * s.yOffset;
  // A strip larger than the work area leaves at least one row.
  top = std::clamp(top, area.y, area.y + area.height - 1);
  bottom = std::clamp(bottom, top + 1, area.y + area.height);
  LogLine("change work area from: t=%4d b=%4d l=%4d r=%4d", area.y, area.y + area.height, area.x,
          area.x + area.width);
  LogLine("to:                    t=%4d b=%4d l=%4d r=%4d", top, bottom, left, right);
  d.reserved = true;
  d.reservedTop = top;
  d.reservedBottom = bottom;
  d.reservedLeft = left;
  d.reservedRight = right;
  d.reservedDisplay = Retracer.currentDisplay;
  // A work area set by hand is the primary display's; elsewhere only the
  // line window's strut reserves.
  const bool set = LineOnPrimary() && Desktop().set_work_area({left, top, right - left, bottom - top});
  if (!set && !ApplyStrut() && LineWindow.open) LogLine("the window manager reserves no strip for the line");
  if (moveWindows) MoveWindowsOutOfStrip();
}

void RestoreWorkArea() {
  DesktopPlacementRecord& d = DesktopPlacement;
  const Rect a = InitialWorkArea();
  LogLine("restore original work area: t=%d b=%d l=%d r=%d", a.y, a.y + a.height, a.x, a.x + a.width);
  if (!Desktop().set_work_area(a) && LineHandle()) Desktop().release_strip(LineHandle());
  d.reserved = false;
}

void RenewReservationOnLine() {
  const DesktopPlacementRecord& d = DesktopPlacement;
  if (!d.reserved) return;
  const bool samePlace = d.reservedDisplay == Retracer.currentDisplay || (d.reservedDisplay <= 1 && LineOnPrimary());
  if (samePlace) {
    ApplyStrut();
    return;
  }
  // The line went to another display: the strip goes with it, the primary
  // display's work area set by hand is given back.
  if (d.reservedDisplay <= 1) Desktop().set_work_area(InitialWorkArea());
  ReserveWorkArea(true);
}

namespace {

// A reservation follows the line window whenever it opens anew (it can be
// only while this piece is part of the program).
[[maybe_unused]] const bool lineOpenedConnected = [] {
  LineWindowCalls.opened = RenewReservationOnLine;
  return true;
}();

}  // namespace

void CheckDesktopSize() {
  DesktopPlacementRecord& d = DesktopPlacement;
  if (!d.reserved) return;
  const Rect before = WorkAreaAtStart.area;
  const Rect initial = InitialWorkArea();
  if (initial != before) {
    // The screen changed its size: a docked line moves to the new edge and
    // takes the new width, then reserves its strip there.
    LogLine("Desktopsize was changed to %d %d, resize again...", initial.y, initial.y + initial.height);
    if (TickerSettings.fixBottom || TickerSettings.fixTop) {
      const bool suspended = TickerState.line.scrollSuspended;
      ChangeDisplay(TickerSettings.displayIndex);
      if (!suspended) ResumeScrolling();
    }
    ReserveWorkArea(true);
    return;
  }
  // A hidden line's strut does not count (window managers read the struts of
  // shown windows only): nothing to check until it is back. The work area
  // tells nothing of a strip on another display than the primary one.
  if (TickerState.line.inTray || !LineWindow.open || !LineOnPrimary()) return;
  const Rect now = Desktop().work_area();
  const int top = now.y, bottom = now.y + now.height;
  const bool topBack = top < d.reservedTop && top >= initial.y;
  const bool bottomBack = bottom > d.reservedBottom && bottom <= initial.y + initial.height;
  if (!topBack && !bottomBack) return;
  LogLine("Desktopsize was changed to %d %d, resize again...", top, bottom);
  ReserveWorkArea(true);
}

void FollowDisplayChanges() {
  if (!RetracerDisplayMoved()) return;
  TickerSettingsRecord& s = TickerSettings;
  int n = s.displayIndex;
  if (n > 0 && n + 1 >= Retracer.displayCount) {
    LogLine("display %d is gone, the line goes to the primary display", n);
    n = 0;
  } else {
    LogLine("display %d moved, the line is placed again", n);
  }
  if (!LineWindow.open) {
    s.displayIndex = n;
    RetracerSetDisplay(n == 0 ? 0 : n + 1);
    return;
  }
  const bool suspended = TickerState.line.scrollSuspended;
  ChangeDisplay(n);
  if (!suspended) ResumeScrolling();
  if (DesktopPlacement.reserved) ReserveWorkArea(true);
}

bool PlanWindowMove(const kivo::port::TopLevelWindow& w, int top, int bottom, Rect& moved) {
  const Rect& r = w.rect;
  if (r.height <= 0 || r.y + r.height == 0 || Untouchable(w)) return false;
  int newTop = r.y, newBottom = r.y + r.height;
  if (top - newTop > kMoverTolerance) newTop = top;
  if (newBottom - bottom > kMoverTolerance) newBottom = bottom;
  if (newTop == r.y && newBottom == r.y + r.height) return false;
  if (newBottom - newTop < 1) {
    // The window lay wholly inside the strip: it moves next to it with its
    // height (at most the work area's) instead of getting none.
    const int height = std::min(r.height, bottom - top);
    if (r.y < top) {
      newTop = top;
      newBottom = top + height;
    } else {
      newBottom = bottom;
      newTop = bottom - height;
    }
  }
  moved = {r.x, newTop, r.width, newBottom - newTop};
  return true;
}

// Steps that need what not every window system gives a program (the other
// programs' windows, the window at a point) are skipped where the backend
// says it cannot, with one log line per step and run.
bool CanSeeOtherWindows(const char* step) {
  if (kivo::port::backend().capabilities().foreign_windows) return true;
  static std::vector<std::string> said;
  if (std::find(said.begin(), said.end(), step) == said.end()) {
    said.emplace_back(step);
    LogLine("%s: not available here (no access to other programs' windows), skipped", step);
  }
  return false;
}

void MoveWindowsOutOfStrip() {
  if (!CanSeeOtherWindows("move windows out of the strip")) return;
  const DesktopPlacementRecord& d = DesktopPlacement;
  for (const kivo::port::TopLevelWindow& w : Desktop().top_levels()) {
    // Only windows on the line's display, beside the strip.
    if (w.rect.x >= d.reservedRight || w.rect.x + w.rect.width <= d.reservedLeft) continue;
    Rect moved;
    if (!PlanWindowMove(w, d.reservedTop, d.reservedBottom, moved)) continue;
    LogLine("move window: \"%s\" top=%d->%d bottom=%d->%d", w.title.substr(0, kTitleMax).c_str(), w.rect.y, moved.y,
            w.rect.y + w.rect.height, moved.y + moved.height);
    Desktop().move_foreign(w.id, moved);
  }
}

void KeepOnDesktop() {
  if (!LineWindow.open) return;
  const TickerSettingsRecord& s = TickerSettings;
  kvllgui_keepondesktop(&LineWindow.window.llwin, DisplayOriginX() + s.lineX, DisplayOriginY() + s.lineY,
                        LineWindow.width, LineWindow.height);
}

void KeepOnTop() {
  // The slide-show window comes first once it exists.
  if (!LineWindow.open || TickerState.line.inTray) return;
  if (!CanSeeOtherWindows("keep the line on top")) return;  // the compositor keeps its layer
  // Raised only when something covers its top-left corner: no restacking
  // once a second while it is on top anyway.
  const kivo::port::WindowId line = LineHandle();
  const Rect outer = kivo::port::backend().windows().outer_rect(line);
  if (Desktop().window_at(outer.x + 1, outer.y + 1) == line) return;
  kvllgui_raise(&LineWindow.window.llwin);
}

bool HideToTray(bool keepSettings) {
  LogLine("hide to tray");
  if (!LineWindow.open) return false;
  const bool wasSuspended = TickerState.line.scrollSuspended;
  SuspendScrolling();
  if (!keepSettings && SettingsWindowCalls.close) SettingsWindowCalls.close();
  kvllgui_window* win = &LineWindow.window.llwin;
  kvllgui_settitle(win, kTrayTitle);
  if (!kvllgui_totray(win)) {
    // Without a notification area a hidden line could not be brought back.
    kvllgui_settitle(win, kScrollerWinTitle);
    if (!wasSuspended) ResumeScrolling();
    LogLine("no notification area runs: the line stays on the screen");
    ShowStatus(TickerSettings.language == 1 ? "Kein Infobereich (Tray) vorhanden: die Laufschrift bleibt sichtbar"
                                            : "No notification area (tray) runs: the line stays on the screen");
    return false;
  }
  CloseSlideWindow();  // opened again from RestoreFromTray
  TickerState.line.inTray = true;
  return true;
}

void RestoreFromTray() {
  LogLine("restore from tray");
  if (TickerSettings.imageMode == 3) TickerState.handOver.slideRequest = true;
  if (LineWindow.open) kvllgui_settitle(&LineWindow.window.llwin, kScrollerWinTitle);
  TickerState.line.inTray = false;
  ResumeScrolling();
}

void ShowLineFromTray() {
  if (LineWindow.open) kvllgui_fromtray(&LineWindow.window.llwin);
  RestoreFromTray();
}

void LeaveTray() {
  if (!TickerState.line.inTray) return;
  if (LineHandle()) kivo::port::backend().tray().remove(LineHandle());
  TickerState.line.inTray = false;
}

bool AutoHideVisibleAt(int now, int start, int run, int pause) {
  if (now <= start) return true;
  // The cycle repeats from the start on until the end of the day.
  for (int end = start;;) {
    end += run;
    if (now < end) return true;
    end += pause;
    if (now < end) return false;
  }
}

void EvaluateAutoHideAt(int now) {
  const TickerSettingsRecord& s = TickerSettings;
  if (s.hideRunMinutes <= 0 || s.hidePauseMinutes <= 0) return;
  const int start = s.hideStartHour * 60 + s.hideStartMinute;
  const int visible = AutoHideVisibleAt(now, start, s.hideRunMinutes, s.hidePauseMinutes) ? 1 : 0;
  if (visible == DesktopPlacement.autoHideVisible) return;
  LogLine("Autohide: on=%d", visible);
  if (visible && TickerState.line.inTray) ShowLineFromTray();
  if (!visible && !TickerState.line.inTray) HideToTray(true);
  DesktopPlacement.autoHideVisible = visible;
}

void EvaluateAutoHide() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  EvaluateAutoHideAt(local.tm_hour * 60 + local.tm_min);
}

namespace {

// A shared feed that asks for an update at once brings the line back through this.
[[maybe_unused]] const bool showLineFromTrayConnected = [] {
  CrossCalls.showLineFromTray = ShowLineFromTray;
  return true;
}();

}  // namespace
