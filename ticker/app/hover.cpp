#include "ticker/app/hover.h"

#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/scroller_window.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/desktop.h"
#include "toolkit/port/synthetic_input.h"

namespace {

// Raises the line and gives it the focus; when the window manager refuses,
// a click on the line itself does it (the pointer handling lets that click
// pass without acting on it).
void BringLineToFront(kivo::port::WindowId line) {
  kivo::port::Desktop& desktop = kivo::port::backend().desktop();
  desktop.bring_to_front(line);
  if (desktop.foreground() == line) return;
  desktop.bring_to_front(line);
  if (desktop.foreground() == line) return;
  LogLine("couldn't bring line to front, simulate click");
  TickerState.main.ignoreNextClick = true;
  kivo::port::SyntheticInput& input = kivo::port::backend().synthetic_input();
  input.button(1, true);
  input.button(1, false);
}

}  // namespace

void HandleHover() {
  kivo::port::Desktop& desktop = kivo::port::backend().desktop();
  const kivo::port::WindowId line = LineWindow.open ? LineWindow.window.llwin.handle : 0;
  if (!line || !desktop.pointer_over(line)) {
    SetScrollPause(0);
    return;
  }
  SetScrollPause(TickerSettings.fullScreen ? 0 : kHoverPauseMs);
  // Where the compositor keeps the line in its layer and gives no client
  // the other windows (Wayland), the line is as far to the front as it
  // goes: no raising, and no click of our own that would swallow the user's.
  if (!kivo::port::backend().capabilities().foreign_windows) return;
  if (desktop.foreground() != line) BringLineToFront(line);
}
