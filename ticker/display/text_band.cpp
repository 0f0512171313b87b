// The text band: a ring of columns in one server pixmap. Text column X (the
// walk's pixels since the band began) lives in band column X mod W. The
// band keeps the first position of the last frame and its column, so that
// the next frame's first position is found by walking on from there.
#include "ticker/display/text_band.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "toolkit/core/window/window.h"

namespace {

kvpxmap band = {};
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
  long long frame = 0;
  long long lastShownFrame = -kTextBandRestFrames;
};
BandState state;
TextBandFigures figures;

// Bounds the walks over positions that take no room (key markers).
constexpr int kMaxIdleSteps = 100000;

// Copies columns [column, column + width) of the strip into band column c
// (below W - width) from the top row, clipped to the strip.
void CopyColumns(const kivo::port::Surface& dst, int c, const kvpxmap& strip, int column, int width, int rows) {
  const kivo::port::Surface* src = kvpxmap_surface(&strip);
  if (!src) return;
  if (column < 0) width += column, c -= column, column = 0;
  width = std::min(width, src->width - column);
  rows = std::min({rows, src->height, dst.height});
  if (width <= 0 || rows <= 0) return;
  for (int y = 0; y < rows; ++y)
    std::memcpy(dst.pixels + ptrdiff_t(y) * dst.stride + c, src->pixels + ptrdiff_t(y) * src->stride + column,
                size_t(width) * 4);
}

}  // namespace

bool AllocateTextBand(int lineWidth, int glyphHeight) {
  FreeTextBand();
  kvpxmap_init(&band);
  band.width = std::max(1, lineWidth) + kTextBandSlack;
  band.height = std::max(1, glyphHeight);
  band.format = KVPX_SERVER;
  if (kvpxmap_allocate(&band) && kvpxmap_surface(&band)) return true;
  FreeTextBand();
  return false;
}

void FreeTextBand() {
  ForgetTextBand();
  kvpxmap_free(&band);
  band = kvpxmap{};
}

void ForgetTextBand() { bandGeneration.fetch_add(1); }

bool ShowFromTextBand(const TextBandSource& source, int slot, int position, int offset, int width, int x, int y,
                      int glyphHeight) {
  BandState& s = state;
  ++s.frame;
  const kivo::port::Surface* surface = kvpxmap_surface(&band);
  if (!surface || glyphHeight > surface->height || width <= 0 || offset < 0) return false;
  const long long W = surface->width;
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
  // The columns the band may write this frame end where those of the last
  // frames begin (W further on, in the ring).
  if (found && px + offset + width > px + W - kTextBandGuard) found = false;
  if (!found) {
    // Begin anew, once no recent frame shows any column of the band.
    if (s.frame - s.lastShownFrame < kTextBandRestFrames) return false;
    s.valid = true;
    s.generation = generation;
    s.slot = slot;
    s.endPosition = position;
    s.endX = 0;
    px = 0;
    ++figures.restarts;
  }
  const long long need = px + offset + width;
  const long long limit = px + W - kTextBandGuard;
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
    if (!strip || s.endX + w > limit) {
      s.valid = false;
      return false;
    }
    const int c = int(s.endX % W);
    const int first = int(std::min<long long>(w, W - c));
    CopyColumns(*surface, c, *strip, column, first, glyphHeight);
    if (first < w) CopyColumns(*surface, 0, *strip, column + first, w - first, glyphHeight);
    figures.columnsRendered += w;
    s.endX += w;
    s.endPosition = source.Next(s.endPosition);
  }

  // One copy, or two where the stretch wraps around the ring's end.
  const int start = int((px + offset) % W);
  const int first = int(std::min<long long>(width, W - start));
  kvllgui_drawimage(&band, x, y, first, glyphHeight, start, 0);
  if (first < width) kvllgui_drawimage(&band, x + first, y, width - first, glyphHeight, 0, 0);
  figures.copies += first < width ? 2 : 1;
  ++figures.framesShown;
  s.cursorPosition = position;
  s.cursorX = px;
  s.lastShownFrame = s.frame;
  return true;
}

TextBandFigures TextBandFiguresOnFrameThread() { return figures; }
