// Windows's own text analysis through DirectWrite: the bidi embedding levels
// of a line and the shaping of a run on the face of a GDI font. dwrite.dll
// is loaded at first use; where Windows has none, every call answers false
// and one line says so (text then keeps its reading order and is drawn
// glyph after glyph). Any thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kivo::port::win32 {

// One glyph of a shaped run: its index in the face and its pen position in
// pixels, x to the right of the run's left edge, y up from the baseline.
struct ShapedGlyph {
  uint16_t index = 0;
  int x = 0, y = 0;
};

// The resolved embedding level of every character of `line` (a paragraph
// of left-to-right base direction); explicit embeddings, overrides and
// isolates are honoured as the analyser does.
bool DirectWriteLevels(const std::u32string& line, std::vector<uint8_t>& levels);

// Shapes `text` with the face of the font selected into `dc`, `em_pixels`
// high. The glyphs come in drawing order; `advance` is the run's width.
bool DirectWriteShape(HDC dc, float em_pixels, const std::u32string& text, std::vector<ShapedGlyph>& glyphs,
                      int& advance);

}  // namespace kivo::port::win32
