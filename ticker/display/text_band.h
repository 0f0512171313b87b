// The text band of the server method: the line's text pre-rendered into one
// image the window system keeps (an X server pixmap), used as a ring, so
// that a frame is one copy (two on very wide lines) of a whole stretch of
// text instead of one copy per glyph. Glyphs are put into the band as they
// scroll in (a glyph every few frames); the window system keeps the requests
// in order, so the band is written again right after a copy read it.
//
// AllocateTextBand and FreeTextBand run on the main thread while the frame
// clock is held; ForgetTextBand (any change of text, fonts or settings:
// SuspendScrolling calls it) from the main thread at any time; the rest on
// the frame clock's thread.
#pragma once

#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/window/window.h"

// Columns of the band beyond the line's width: room for the glyph the line
// starts in and the one it ends in.
constexpr int kTextBandSlack = 1024;

// What the band needs of the text: the walk order and the glyphs.
class TextBandSource {
 public:
  virtual ~TextBandSource() = default;
  virtual int Next(int position) const = 0;
  // The position's width on the line (0: it takes no room; negative: the
  // band cannot hold it, as a picture or clock digits).
  virtual int Width(int position) const = 0;
  // The strip and the column the position's glyph is copied from; nullptr
  // when the band cannot render it (a picture, clock digits, no font).
  virtual const kvpxmap* Glyph(int position, int& column) const = 0;
};

// Main thread, clock held: a band for the line window `window`, `lineWidth`
// wide, with glyphs of `glyphHeight` rows; false if the window system keeps
// no images for it (frames are then drawn glyph by glyph).
bool AllocateTextBand(kvllgui_window* window, int lineWidth, int glyphHeight);
void FreeTextBand();
// Main thread: what the band holds is stale.
void ForgetTextBand();

// Frame thread, between kvllgui_getdc and kvllgui_releasedc: shows `width`
// columns of the text at (x, y) of the window, starting `offset` columns
// into `position` (the frame's first position), `glyphHeight` rows high.
// `slot` names the font whose widths the walk used. False when the band
// cannot show this frame: the caller draws it glyph by glyph.
bool ShowFromTextBand(const TextBandSource& source, int slot, int position, int offset, int width, int x, int y,
                      int glyphHeight);
// Frame thread: copies the band made by frames (tests and benchmarks).
struct TextBandFigures {
  long long framesShown = 0;   // frames drawn from the band
  long long copies = 0;        // copies to the window
  long long restarts = 0;      // times the band began anew
  long long columnsRendered = 0;
  long long puts = 0;          // requests that put glyphs into the band
};
TextBandFigures TextBandFiguresOnFrameThread();
