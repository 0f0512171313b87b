#include "ticker/control/quick_style.h"

#include "ticker/control/desktop_placement.h"
#include "ticker/control/download_cycle.h"
#include "ticker/core/instances.h"
#include "ticker/core/state.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/scroller_window.h"
#include "toolkit/core/environment/environment.h"

namespace {

bool antialiasOffOnce = false;

}  // namespace

void QuickStyleWithoutAntialiasOnce() { antialiasOffOnce = true; }

int EffectiveShadowColor(const TickerSettingsRecord& s) {
  return s.shadowColorFixed ? s.shadowColor : kvcolor_adjust(s.textColor, -s.shadowDarken);
}

void ApplyQuickStyle(const QuickStyleRecord& style) {
  TickerSettingsRecord& s = TickerSettings;
  const bool docked = style.placement == QuickPlacement::docked;
  const bool rebuild = TickerState.main.mainLoopStarted;

  // Placement flags, outline and shadow.
  s.fixTop = 0;
  s.fixBottom = docked ? 1 : 0;
  s.outlineWidth = style.outlineWidth;
  s.outlineDarken = style.outlineValue;
  s.outlineColorFixed = style.outlineValue > kStyleColourThreshold ? 1 : 0;
  s.outlineColor = style.outlineValue > kStyleColourThreshold ? style.outlineValue : 0xFF0000;
  s.shadowDarken = style.shadowValue;
  s.shadowColorFixed = style.shadowValue > kStyleColourThreshold ? 1 : 0;
  s.shadowColor = style.shadowValue > kStyleColourThreshold ? style.shadowValue : 0x4040F0;
  s.shadowX = style.shadowOn ? style.shadowX : 0;
  s.shadowY = style.shadowOn ? style.shadowY : 0;
  s.logoMode = 0;

  // The text starts again from the beginning once the line is back.
  TickerState.line.textShown = false;
  if (rebuild) SuspendScrolling();
  else TickerState.line.scrollSuspended = true;
  ScrollPosition = 0;
  s.textModeTab = 1;

  if (rebuild) {
    if (SecondLineRunning()) Stop2ndTicker();
    CloseScrollerWin();
    if (DesktopPlacement.reserved) RestoreWorkArea();
  }

  s.fontSpec = style.font;
  ClipSettingsText(s.fontSpec);
  s.antialias = antialiasOffOnce ? 0 : 1;
  antialiasOffOnce = false;
  s.textColor = style.textColor;
  s.textColor2 = style.textColor2;
  s.backgroundColor = style.backgroundColor;
  s.backgroundColor2 = style.backgroundColor2;

  KeepSettingsInRange(s);  // the glyphs are drawn from these
  if (rebuild) {
    ClearFonts();
    LoadCurrentFont(s.textColor);
  }
  TickerState.handOver.textEnd = true;

  s.yOffset = style.yOffset;
  s.frameWidth = style.frameWidth;
  s.frameStyle = style.frameStyle;
  s.frameColor = style.frameColor;
  KeepSettingsInRange(s);  // the line's height comes from these
  ComputeLineHeight();
  s.start2ndLine = 0;
  s.speed = style.speed;
  s.fullScreen = 0;
  s.stayOnDesktop = 0;
  s.overScreensaver = 0;
  s.alwaysOnTop = 1;

  const int screenWidth = kvsetting("screenxs");
  if (docked) {
    s.resizeDesktop = 1;  // reserved below, once the line has its new place
  } else {
    s.resizeDesktop = 0;
    s.lineWidth = screenWidth;
    s.lineX = 0;
    s.lineY = kvsetting("screenys") - LineHeight();
  }

  SetPictureMode(kPicturesInline);
  KeepSettingsInRange(s);
  if (rebuild) {
    LineRebuildInProgress = true;  // scrolling stays suspended for the caller
    OpenScrollerWin();
    LineRebuildInProgress = false;
    // The strip follows the line's new place (the docked line finds it only
    // when it opens).
    if (docked) ReserveWorkArea(true);
    // Step (docked): close and reopen the settings window.
  }
}
