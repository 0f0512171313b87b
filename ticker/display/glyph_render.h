// Glyph renderer: draws the 224 characters of one glyph style (colour,
// shadow, outline, gradient, antialiasing) into 14 truecolor strips and a
// width table. Used by the glyph cache; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "ticker/display/glyph_cache.h"

// A glyph picture: 0x00RRGGBB pixels, reused from glyph to glyph.
struct GlyphPicture {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;

  void Reset(int w, int h, uint32_t fill) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    pixels.assign(size_t(width) * size_t(height), fill);
  }
  uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
};

// The ink of one character: one byte per pixel (non-zero ink), `height`
// rows of `width` columns; the picture is `advance` wide.
struct GlyphInk {
  const uint8_t* bitmap = nullptr;
  int width = 0, height = 0;
  int advance = 0;
};

// Draws one character's picture in the style: shadow, text, outline rings,
// the text and background gradients; antialiased styles (ink at twice the
// size) end in `half`, the others in `picture`. fontHeight is the height of
// the font the ink comes from.
void RenderGlyphPicture(const GlyphStyle& style, const GlyphInk& ink, int fontHeight, GlyphPicture& picture,
                        GlyphPicture& half);

// A truecolor strip of the style's background (its second colour in the
// lower half), as glyph pictures are copied into; false without memory.
bool NewGlyphStrip(kvpxmap& strip, int width, int height, const GlyphStyle& style);
// Copies a picture into a truecolor strip at column x, clipped to the strip.
void CopyGlyphPicture(kvpxmap& strip, const GlyphPicture& p, int x);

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
