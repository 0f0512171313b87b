#include "ticker/display/glyph_render.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/core/font/font.h"

namespace {

constexpr int kCellLimit = 1000;  // a cell wider than this is taken as 20

int Limited(int width) { return width > kCellLimit ? 20 : width; }

void DrawInk(GlyphPicture& p, const GlyphInk& ink, int x, int y, uint32_t colour) {
  const uint8_t* bitmap = ink.bitmap;
  const int w = ink.width, h = ink.height;
  if (!bitmap) return;
  for (int row = 0; row < h; ++row) {
    const int py = y + row;
    if (py < 0 || py >= p.height) continue;
    uint32_t* out = p.Row(py);
    const uint8_t* in = bitmap + size_t(row) * size_t(w);
    for (int col = 0; col < w; ++col) {
      const int px = x + col;
      if (in[col] && px >= 0 && px < p.width) out[px] = colour;
    }
  }
}

// Makes `ring` differ from the background, the shadow and the glyph colour.
int Distinct(int ring, const GlyphStyle& style, int glyph) {
  for (int i = 0; i < 100 && (ring == style.background || ring == style.shadow || ring == glyph); ++i)
    ring = NudgeColour(ring);
  return ring;
}

// Grows the outline ring by ring: every background or shadow pixel next to
// a pixel of the last ring takes the new ring's colour.
void Outline(GlyphPicture& p, const GlyphStyle& style, int rings) {
  const int glyph = style.gdi ? style.text : style.draw;
  int ring = Distinct(style.outline, style, glyph);
  uint32_t last = uint32_t(style.draw);
  const uint32_t bg = uint32_t(style.background), shadow = uint32_t(style.shadow);
  auto paint = [&](int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    uint32_t& px = p.Row(y)[x];
    if (px == bg || (style.shadow >= 0 && px == shadow)) px = colour;
  };
  for (int r = 0; r < rings; ++r) {
    const uint32_t colour = uint32_t(ring);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        if (p.Row(y)[x] != last) continue;
        paint(x - 1, y, colour);
        paint(x + 1, y, colour);
        paint(x, y - 1, colour);
        paint(x, y + 1, colour);
      }
    last = colour;
    ring = Distinct(NudgeColour(ring), style, glyph);
  }
}

int Channel(int c, int shift) { return (c >> shift) & 0xFF; }

// Pixels of colour `from` run row by row towards `to`.
void Gradient(GlyphPicture& p, int from, int to) {
  const int n = p.height;
  if (n <= 0) return;
  for (int i = 0; i < n; ++i) {
    int colour = 0;
    for (int shift : {16, 8, 0}) {
      const int t = Channel(from, shift), t2 = Channel(to, shift);
      colour |= std::clamp(t + i * (t2 - t) / n, 0, 255) << shift;
    }
    uint32_t* row = p.Row(i);
    for (int x = 0; x < p.width; ++x)
      if (row[x] == uint32_t(from)) row[x] = uint32_t(colour);
  }
}

// Averages every 2 x 2 block per channel into a picture of half the size.
void Halve(const GlyphPicture& full, GlyphPicture& half) {
  half.Reset(full.width / 2, full.height / 2, 0);
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x) {
      const uint32_t* a = full.pixels.data() + size_t(2 * y) * size_t(full.width) + size_t(2 * x);
      const uint32_t* b = a + full.width;
      uint32_t out = 0;
      for (int shift : {16, 8, 0}) {
        const uint32_t sum = ((a[0] >> shift) & 0xFF) + ((a[1] >> shift) & 0xFF) + ((b[0] >> shift) & 0xFF) +
                             ((b[1] >> shift) & 0xFF);
        out |= (sum / 4) << shift;
      }
      half.Row(y)[x] = out;
    }
}

}  // namespace

bool NewGlyphStrip(kvpxmap& strip, int width, int height, const GlyphStyle& style) {
  kvpxmap_init(&strip);
  strip.width = width;
  strip.height = height;
  strip.format = KVPX_TRUECOLOR;
  if (!kvpxmap_allocate(&strip)) return false;
  kvpxmap_clear(&strip, style.background);
  kvpxmap_fillrect(&strip, 0, height / 2, width, height / 2 + 1, style.background2);
  return true;
}

void CopyGlyphPicture(kvpxmap& strip, const GlyphPicture& p, int x) {
  auto* pixels = static_cast<uint32_t*>(strip.data);
  const int w = std::min(p.width, strip.width - x);
  const int h = std::min(p.height, strip.height);
  if (w <= 0 || x < 0) return;
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels + size_t(y) * size_t(strip.width) + size_t(x), p.pixels.data() + size_t(y) * size_t(p.width),
                size_t(w) * 4);
}


void RenderGlyphPicture(const GlyphStyle& style, const GlyphInk& ink, int fontHeight, GlyphPicture& picture,
                        GlyphPicture& half) {
  const bool aa = style.antialias;
  const int f = aa ? 2 : 1;
  const int sx = std::abs(style.shadowX), sy = std::abs(style.shadowY), o = style.outlineWidth;
  // Shadow and text positions inside a glyph picture.
  const int dx = style.shadowX * f, dy = style.shadowY * f;
  int shadowX = dx, shadowY = dy, textX = 0, textY = 0;
  if (dx < 0) shadowX = 0, textX = -dx;
  if (dy < 0) shadowY = 0, textY = -dy;
  shadowX += o * f, shadowY += o * f, textX += o * f, textY += o * f;
  const bool withShadow = style.shadowX != 0 || style.shadowY != 0;
  const int wc = std::max(ink.advance, 0);
  if (aa)
    picture.Reset(wc + 2 * sx + 4 * o, fontHeight + 2 * sy + 4 * o, uint32_t(style.background));
  else
    picture.Reset(wc + sx + 2 * o, fontHeight + sy + 2 * o, uint32_t(style.background));
  if (withShadow) DrawInk(picture, ink, shadowX, shadowY, uint32_t(style.shadow));
  DrawInk(picture, ink, textX, textY, uint32_t(style.draw));
  Outline(picture, style, o * f);
  if (style.text2 != style.text) Gradient(picture, style.text, style.text2);
  if (style.background2 != style.background) Gradient(picture, style.background, style.background2);
  if (aa) Halve(picture, half);
}

void FreeRenderedGlyphs(RenderedGlyphs& glyphs) {
  for (kvpxmap& strip : glyphs.strips) kvpxmap_free(&strip);
}

bool RenderGlyphs(const GlyphStyle& style, int font, RenderedGlyphs& out) {
  const bool aa = style.antialias;  // antialiased pictures are drawn at twice the size
  const int sx = std::abs(style.shadowX), sy = std::abs(style.shadowY), o = style.outlineWidth;
  const int W = kvfont_charwidth(font, 'W'), A = kvfont_charwidth(font, '@'), H = kvfont_height(font);

  int cell = 0, stripWidth = 0, stripHeight = 0;
  if (aa) {
    cell = Limited(std::max(W + 2 * sx, A + 2 * sx) + 4 * o);
    stripWidth = 8 * (2 * sx + cell + 4 * o);
    stripHeight = (H + 4 * sy + 4 * o) / 2;
  } else {
    cell = style.gdi ? Limited(std::max(W + sx, A + 2 * sx) + 2 * o) : std::max(Limited(W + sx), A + 2 * sx) + 2 * o;
    stripWidth = 16 * (sx + cell + 2 * o);
    stripHeight = H + 2 * sy + 2 * o;
  }
  auto columnX = [&](int m) { return aa ? ((2 * sx + cell + 4 * o) * m) / 2 : (sx + cell + 2 * o) * m; };

  GlyphPicture picture, half;
  for (int k = 0; k < kGlyphStrips; ++k) {
    if (!NewGlyphStrip(out.strips[k], stripWidth, stripHeight, style)) {
      FreeRenderedGlyphs(out);
      return false;
    }
    for (int m = 0; m < kGlyphsPerStrip; ++m) {
      const int c = 32 + kGlyphsPerStrip * k + m;
      GlyphInk ink;
      kvfont_glyph(font, c, &ink.bitmap, &ink.width, &ink.height);
      ink.advance = kvfont_charwidth(font, c);
      RenderGlyphPicture(style, ink, H, picture, half);
      const GlyphPicture* shown = aa ? &half : &picture;
      out.widths[c] = shown->width;
      CopyGlyphPicture(out.strips[k], *shown, columnX(m));
      if (c == 32) out.glyphHeight = shown->height;
    }
  }
  for (int c = 0; c < 32; ++c) out.widths[c] = out.widths[32];
  return true;
}
