// Glyph cache: the 50 font slots (pre-rendered glyph strips and widths per
// text colour), loading them from the disk cache "cfont" or rendering them.
// Main thread only; the frame clock reads the slots while scrolling runs,
// so every change happens with scrolling suspended (SuspendScrolling).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "ticker/core/code_table.h"
#include "ticker/display/glyph_pages.h"
#include "toolkit/core/pixmap/pixmap.h"

struct TickerSettingsRecord;

constexpr int kFontSlots = 50;
constexpr int kGlyphStrips = 14;        // 16 characters each: codes 32 to 255
constexpr int kGlyphsPerStrip = 16;
constexpr int kWidthFileBytes = 1024;   // 256 little-endian 32-bit widths

struct GlyphStyle {
  int text = 0;         // T: the slot's colour
  int draw = 0;         // D: the colour the glyphs are drawn in
  int text2 = 0;        // gradient target of T
  int background = 0;
  int background2 = 0;
  int shadow = -1;      // S, -1 without shadow
  int outline = 0;      // O
  std::string fontSpec;
  bool antialias = false;
  bool gdi = false;     // "server" strips instead of "directx" strips
  int shadowX = 0, shadowY = 0, outlineWidth = 0;
};

struct FontSlot {
  int colour = -1;     // the text colour the slot holds; -1 free
  bool loaded = false; // the strips and widths are present
  // Strip k: the glyphs of 32 + 16k to 47 + 16k in 16 equal columns, in the
  // drawing method's format ("directx" or "server").
  kvpxmap strips[kGlyphStrips] = {};
  int32_t widths[256] = {};  // advance of every code; 0..31 as the blank
  GlyphStyle style;          // what the strips were drawn with
  GlyphPages pages;          // the glyphs of wide codes, rendered on demand
};

extern FontSlot FontSlots[kFontSlots];
// The slot loaded last: the frame clock's default and the width look-ups.
extern std::atomic<int> CurrentFontSlot;


// Loads the slot for text colour `colour` from the disk cache or renders it.
// Returns the slot index; 0 also on failure, told apart by the slot's loaded
// flag and TickerState.main.fontsDegraded. Suspends scrolling while it works.
int LoadCurrentFont(int colour);
// The same for a colour the text names (a colour tag): its glyphs in that
// colour alone, the text colours' gradient left out. The settings stay as
// the user set them.
int LoadFontInOneColour(int colour);

// Frees every slot, marks all free, clears fontsDegraded and re-arms the
// one-time resource warning.
void ClearFonts();

// The toolkit font a style's glyphs are drawn with (twice the points when
// antialiased), rendered anew; 0 if none can be had. The caller unloads it.
int CreateGlyphFont(const GlyphStyle& style);
// Converts a truecolor strip or page into the drawing method's format.
bool ToGlyphDrawingFormat(kvpxmap& strip, bool gdi);

// ---- The parameters that decide the pictures (exposed for tests) ------------


// The style of the slot for `colour` under `s` (nudged off the background,
// the text colour when fonts are degraded, derived shadow and outline).
GlyphStyle GlyphStyleFor(int colour, const TickerSettingsRecord& s, bool fontsDegraded);
// A colour one step away from c (the first channel below 128 up, else red down).
int NudgeColour(int c);
// "cfont/cimg_..." name of strip 0..13, or of the width file for strip -1.
std::string GlyphCacheName(const GlyphStyle& style, int strip);
