// Glyph pages: the glyphs of wide codes (characters beyond code page 1252)
// of one font slot, rendered on demand with the slot's style (shadow,
// outline, gradients, antialiasing) into pages of the strips' height, in
// the drawing method's format. A character the slot's font lacks comes from
// the face fontconfig offers for it at the same size and style; one no face
// has becomes a box, and the log names its script once.
//
// The main thread renders while scrolling is suspended, before a text is
// shown: every wide code of the text gets its glyph in every slot the text
// shows it in, so the frame clock only copies rectangles. A slot's pages
// start afresh between texts when they exceed kGlyphPagePixelsMax, never
// while a text is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ticker/core/ticker_text.h"
#include "toolkit/core/pixmap/pixmap.h"

constexpr int kGlyphPageWidth = 1024;                 // wider glyphs get a page of their own
constexpr size_t kGlyphPagePixelsMax = 4 * 1024 * 1024;  // per slot (16 MB)

struct GlyphPlace {
  int page = -1;        // -1: not rendered
  int x = 0, width = 0;
  uint32_t serial = 0;  // the code table's stamp of the entry it shows
};

struct GlyphPages {
  std::vector<kvpxmap> pages;      // drawing format
  std::vector<GlyphPlace> places;  // by wide code - kCodeWideFirst
  size_t pixels = 0;               // of all pages
};

// The place of a wide code's glyph; null when it has none (nothing drawn).
inline const GlyphPlace* PlaceOf(const GlyphPages& pages, int code) {
  const size_t i = size_t(code - kCodeWideFirst);
  if (!IsWideCode(code) || i >= pages.places.size()) return nullptr;
  const GlyphPlace& p = pages.places[i];
  return p.page >= 0 && size_t(p.page) < pages.pages.size() ? &p : nullptr;
}

void FreeGlyphPages(GlyphPages& pages);

// Frees the pages of every slot: the program's end, once the frame clock
// has stopped.
void FreeAllGlyphPages();

// Renders the glyphs the text's wide codes need into the pages of the slots
// that show them (a position's slot, or slot 0 when that one is not
// loaded). Main thread, scrolling suspended.
void RenderWideGlyphs(const TickerTextRecord& text);

// The name of the script a character belongs to ("Han", "Arabic", ...), for
// the log line about characters no font has.
const char* ScriptNameOf(uint32_t character);
