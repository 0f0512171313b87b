// The text band: a ring of columns in one server image. Text column X (the
// walk's pixels since the band began) lives in band column X mod W, and
// again W columns further on: the image is 2W wide, so every stretch of up
// to W columns lies in it in one piece and a frame is always one copy (a
// glyph costs one or two more puts, about one every few frames). Where the
// window system refuses an image that wide (very wide lines) the band is W
// wide and a stretch that wraps round its end is two copies. The band
// keeps the first position of the last frame and its column, so that the
// next frame's first position is found by walking on from there.
#include "ticker/display/text_band.h"

#include <algorithm>
#include <atomic>

#include "ticker/core/state.h"
#include "toolkit/core/window/window.h"

namespace {

// Main thread while the clock is held; read by the frame thread.
uintptr_t bandImage = 0;
int bandWidth = 0, bandHeight = 0;
bool bandTwins = false;  // every column twice: 2 * bandWidth columns
std::atomic<unsigned> bandGeneration{1};

// Frame thread.
struct BandState {
  bool valid = false;
  unsigned generation = 0;
  int slot = -1;
  int cursorPosition = 0;  // the last frame's first position
  long long cursorX = 0;   // and its text column
  int endPosition = 0;     // the next position to render
  long long endX = 0;      // and its text column
};
BandState state;
TextBandFigures figures;

// Bounds the walks over positions that take no room (key markers).
constexpr int kMaxIdleSteps = 100000;

}  // namespace

bool AllocateTextBand(kvllgui_window* window, int lineWidth, int glyphHeight) {
  FreeTextBand();
  bandWidth = std::max(1, lineWidth) + kTextBandSlack;
  bandHeight = std::max(1, glyphHeight);
  bandImage = kvllgui_createserverimage(window, 2 * bandWidth, bandHeight);
  bandTwins = bandImage != 0;
  if (!bandImage) bandImage = kvllgui_createserverimage(window, bandWidth, bandHeight);
  return bandImage != 0;
}

void FreeTextBand() {
  ForgetTextBand();
  kvllgui_destroyserverimage(bandImage);
  bandImage = 0;
}

void ForgetTextBand() { bandGeneration.fetch_add(1); }

namespace {

// SuspendScrolling drops the band through this.
[[maybe_unused]] const bool forgetConnected = [] {
  FrameClockCallbacks.forgetTextBand = ForgetTextBand;
  return true;
}();

}  // namespace

bool ShowFromTextBand(const TextBandSource& source, int slot, int position, int offset, int width, int x, int y,
                      int glyphHeight) {
  BandState& s = state;
  if (!bandImage || glyphHeight > bandHeight || width <= 0 || offset < 0) return false;
  const long long W = bandWidth;
  const unsigned generation = bandGeneration.load();

  // The frame's first position, walking on from the last frame's.
  bool found = false;
  long long px = 0;
  if (s.valid && s.generation == generation && s.slot == slot) {
    int pos = s.cursorPosition;
    px = s.cursorX;
    for (int steps = 0; steps < kMaxIdleSteps && px <= s.endX; ++steps) {
      if (pos == position) {
        found = true;
        break;
      }
      if (px == s.endX) break;
      const int w = source.Width(pos);
      if (w < 0) break;
      px += w;
      pos = source.Next(pos);
    }
  }
  // The columns the band may write this frame end where this frame's
  // stretch begins (W further on, in the ring).
  if (!found) {
    s.valid = true;
    s.generation = generation;
    s.slot = slot;
    s.endPosition = position;
    s.endX = 0;
    px = 0;
    ++figures.restarts;
  }
  const long long need = px + offset + width;
  const long long limit = px + offset + W;
  if (need > limit) return false;
  for (int idle = 0; s.endX < need;) {
    const int w = source.Width(s.endPosition);
    if (w < 0) {
      s.valid = false;
      return false;
    }
    if (w == 0) {
      if (++idle > kMaxIdleSteps) return false;
      s.endPosition = source.Next(s.endPosition);
      continue;
    }
    idle = 0;
    int column = 0;
    const kvpxmap* strip = source.Glyph(s.endPosition, column);
    if (!strip || s.endX + w > limit || w > W) {
      s.valid = false;
      return false;
    }
    // The glyph at c, what passes W at 0; with twins also whole at c
    // (c + w stays within 2W: w <= W) and its columns before W again at +W.
    const int c = int(s.endX % W);
    const int first = int(std::min<long long>(w, W - c));
    kvllgui_putserverimage(bandImage, strip, column, 0, bandTwins ? w : first, glyphHeight, c, 0);
    if (bandTwins) kvllgui_putserverimage(bandImage, strip, column, 0, first, glyphHeight, c + int(W), 0);
    if (first < w) kvllgui_putserverimage(bandImage, strip, column + first, 0, w - first, glyphHeight, 0, 0);
    figures.columnsRendered += w;
    figures.puts += (bandTwins ? 2 : 1) + (first < w ? 1 : 0);
    s.endX += w;
    s.endPosition = source.Next(s.endPosition);
  }

  // One copy (with twins the stretch of at most W columns, from a column
  // below W, lies within the 2W columns in one piece), or two where it
  // wraps round the end of a band without twins.
  const int start = int((px + offset) % W);
  const int first = bandTwins ? width : int(std::min<long long>(width, W - start));
  if (!kvllgui_copyserverimage(bandImage, x, y, first, glyphHeight, start, 0)) return false;
  if (first < width) kvllgui_copyserverimage(bandImage, x + first, y, width - first, glyphHeight, 0, 0);
  figures.copies += first < width ? 2 : 1;
  ++figures.framesShown;
  s.cursorPosition = position;
  s.cursorX = px;
  return true;
}

TextBandFigures TextBandFiguresOnFrameThread() { return figures; }
