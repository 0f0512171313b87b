// ApplyQuickStyle: gives the line a whole new look in one go and places it
// anew (quick-style buttons, example styles, the first start). Main thread.
#pragma once

#include <string>

#include "ticker/core/settings.h"

// Outline and shadow values above this are colours; up to it they darken
// the text colour.
constexpr int kStyleColourThreshold = 260;

// Sets the look and rebuilds everything that depends on it: the second line
// stops, the line closes, the font is loaded anew, the work area is given
// back and reserved again for `docked`, the line reopens. Leaves
// scrollSuspended set; the caller restores or clears it. Before the main
// loop runs (the first start) only the settings change: the start-up opens
// the line, loads the font and reserves the work area itself right after.
void ApplyQuickStyle(QuickPlacement placement, int textColor, int textColor2, int backgroundColor,
                     int backgroundColor2, const std::string& fontSpec, int yOffset, int speed, int frameWidth,
                     int frameColor, int frameStyle, int outlineWidth, int outlineValue, int shadowOn, int shadowX,
                     int shadowY, int shadowValue);

// The next ApplyQuickStyle leaves antialiasing off (once): an example style
// that was authored without it asks for this.
void QuickStyleWithoutAntialiasOnce();

// The shadow colour glyphs of the text colour get: the fixed colour, or the
// text colour darkened by shadowDarken.
int EffectiveShadowColor(const TickerSettingsRecord& s);
