#include "ticker/control/line_effects.h"

#include "ticker/control/download_cycle.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "ticker/control/settings_window_calls.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/window/window.h"

void ReopenLine() {
  SuspendScrolling();
  LineRebuildInProgress = true;
  OpenScrollerWin();
  LineRebuildInProgress = false;
  ResumeScrolling();
  // The new line window must not take the keyboard from the settings window
  // the user is working in.
  if (TickerState.main.settingsOpen && SettingsWindowCalls.raise) SettingsWindowCalls.raise();
}

void HideLine() { CloseScrollerWin(); }

void ShowLineAgain() {
  if (!LineWindow.open) {
    ReopenLine();
    return;
  }
  ResumeScrolling();
}

void MoveLine() {
  if (!LineWindow.open) return;
  SuspendScrolling();
  kvllgui_move(&LineWindow.window.llwin, DisplayOriginX() + TickerSettings.lineX,
               DisplayOriginY() + TickerSettings.lineY);
  TakeFrameParameters();
  ResumeScrolling();
}

void RenderFont() {
  SuspendScrolling();
  ClearFonts();
  LoadCurrentFont(TickerSettings.textColor);
  ComputeLineHeight();
  TakeFrameParameters();
  // Every colour slot of the text refers to the fonts just cleared.
  RequestTextRebuild();
  ResumeScrolling();
}

void ReloadFont() {
  RenderFont();
  ReopenLine();
}

void RecomputeLineHeight() {
  SuspendScrolling();
  ComputeLineHeight();
  TakeFrameParameters();
  ResumeScrolling();
}

void TakeChangedSettings() {
  SuspendScrolling();
  TakeFrameParameters();
  ResumeScrolling();
}

int ColourUnderLine() {
  kvpxmap pixel;
  kvpxmap_init(&pixel);
  pixel.width = pixel.height = 1;
  pixel.format = KVPX_TRUECOLOR;
  int colour = -1;
  if (kvpxmap_allocate(&pixel)) {
    kvllgui_grabscreen(&pixel, 0, 0, DisplayOriginX() + TickerSettings.lineX + 1,
                       DisplayOriginY() + TickerSettings.lineY + LineHeight() / 2, 1, 1);
    colour = kvpxmap_getpixel(&pixel, 0, 0) & 0xFFFFFF;
  }
  kvpxmap_free(&pixel);
  return colour;
}

bool LineOnPrimaryDisplay() { return Retracer.currentDisplay <= 1; }

void RequestTextRebuild() {
  // The text starts from its beginning once it is assembled again.
  TickerState.line.textShown = false;
  OfferNewText();
}

void ReloadSources() {
  // A new cycle fetches the current source again; until its text is there
  // the text assembled from the last one stands in.
  RestartContentCycle();
  RequestTextRebuild();
}

int LineScreenWidth() { return Retracer.screenWidth > 0 ? Retracer.screenWidth.load() : kvsetting("screenxs"); }
int LineScreenHeight() { return Retracer.screenHeight > 0 ? Retracer.screenHeight.load() : kvsetting("screenys"); }
