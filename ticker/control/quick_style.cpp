#include "ticker/control/quick_style.h"

#include "ticker/control/desktop_placement.h"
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

void ApplyQuickStyle(QuickPlacement placement, int textColor, int textColor2, int backgroundColor,
                     int backgroundColor2, const std::string& fontSpec, int yOffset, int speed, int frameWidth,
                     int frameColor, int frameStyle, int outlineWidth, int outlineValue, int shadowOn, int shadowX,
                     int shadowY, int shadowValue) {
  TickerSettingsRecord& s = TickerSettings;
  const bool docked = placement == QuickPlacement::docked;
  const bool rebuild = TickerState.mainLoopStarted;

  // Placement flags, outline and shadow.
  s.fixTop = 0;
  s.fixBottom = docked ? 1 : 0;
  s.outlineWidth = outlineWidth;
  s.outlineDarken = outlineValue;
  s.outlineColorFixed = outlineValue > kStyleColourThreshold ? 1 : 0;
  s.outlineColor = outlineValue > kStyleColourThreshold ? outlineValue : 0xFF0000;
  s.shadowDarken = shadowValue;
  s.shadowColorFixed = shadowValue > kStyleColourThreshold ? 1 : 0;
  s.shadowColor = shadowValue > kStyleColourThreshold ? shadowValue : 0x4040F0;
  s.shadowX = shadowOn ? shadowX : 0;
  s.shadowY = shadowOn ? shadowY : 0;
  s.logoMode = 0;

  // The text starts again from the beginning once the line is back.
  TickerState.textShown = false;
  if (rebuild) SuspendScrolling();
  else TickerState.scrollSuspended = true;
  ScrollPosition = 0;
  s.textModeTab = 1;

  if (rebuild) {
    if (SecondLineRunning()) Stop2ndTicker();
    CloseScrollerWin();
    if (DesktopPlacement.reserved) RestoreWorkArea();
  }

  s.fontSpec = fontSpec;
  ClipSettingsText(s.fontSpec);
  s.antialias = antialiasOffOnce ? 0 : 1;
  antialiasOffOnce = false;
  s.textColor = textColor;
  s.textColor2 = textColor2;
  s.backgroundColor = backgroundColor;
  s.backgroundColor2 = backgroundColor2;

  KeepSettingsInRange(s);  // the glyphs are drawn from these
  if (rebuild) {
    ClearFonts();
    LoadCurrentFont(s.textColor);
  }
  TickerState.textEnd = true;

  s.yOffset = yOffset;
  s.frameWidth = frameWidth;
  s.frameStyle = frameStyle;
  s.frameColor = frameColor;
  KeepSettingsInRange(s);  // the line's height comes from these
  ComputeLineHeight();
  s.start2ndLine = 0;
  s.speed = speed;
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

  s.imageMode = 1;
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
