// Glyph renderer: draws the 224 characters of one glyph style (colour,
// shadow, outline, gradient, antialiasing) into 14 truecolor strips and a
// width table. Used by the glyph cache; main thread only.
#pragma once

#include <cstdint>

#include "ticker/display/glyph_cache.h"

struct RenderedGlyphs {
  kvpxmap strips[kGlyphStrips] = {};  // truecolor; the caller owns them
  int32_t widths[256] = {};
  int glyphHeight = 0;                // rows of one glyph picture
};

// Renders with the toolkit font `font` (already created at the size the
// style needs: twice the points when antialiased). False when a strip
// cannot be allocated; whatever was made is freed then.
bool RenderGlyphs(const GlyphStyle& style, int font, RenderedGlyphs& out);
void FreeRenderedGlyphs(RenderedGlyphs& glyphs);
