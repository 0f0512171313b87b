// ApplyQuickStyle: gives the line a whole new look in one go and places it
// anew (quick-style buttons, example styles, the first start). Main thread.
#pragma once

#include <string>

#include "ticker/core/settings.h"

// Outline and shadow values above this are colours; up to it they darken
// the text colour.
constexpr int kStyleColourThreshold = 260;

// A whole look of the line. Unnamed values are 0 (no frame, no outline, no
// shadow) and the line docked.
struct QuickStyleRecord {
  QuickPlacement placement = QuickPlacement::docked;
  int textColor = 0, textColor2 = 0;  // the text's two colours (gradient)
  int backgroundColor = 0, backgroundColor2 = 0;
  std::string font;  // a font description ("Arial,points=24,bold")
  int yOffset = 0;   // rows between the frame and the glyphs
  int speed = 0;
  int frameWidth = 0, frameColor = 0, frameStyle = 0;
  // The outline's width and value: up to kStyleColourThreshold it darkens
  // the text colour, above it is the outline's colour.
  int outlineWidth = 0, outlineValue = 0;
  // The shadow's offset and value (as the outline's); no offset without
  // shadowOn.
  bool shadowOn = false;
  int shadowX = 0, shadowY = 0, shadowValue = 0;
};

// Sets the look and rebuilds everything that depends on it: the second line
// stops, the line closes, the font is loaded anew, the work area is given
// back and reserved again for a docked line, the line reopens. Leaves
// scrollSuspended set; the caller restores or clears it. Before the main
// loop runs (the first start) only the settings change: the start-up opens
// the line, loads the font and reserves the work area itself right after.
void ApplyQuickStyle(const QuickStyleRecord& style);

// The next ApplyQuickStyle leaves antialiasing off (once): an example style
// that was authored without it asks for this.
void QuickStyleWithoutAntialiasOnce();

// The shadow colour glyphs of the text colour get: the fixed colour, or the
// text colour darkened by shadowDarken.
int EffectiveShadowColor(const TickerSettingsRecord& s);
