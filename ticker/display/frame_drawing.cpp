// Drawing one frame. Everything here except TakeFrameParameters runs on the
// frame clock's thread inside the frameIdle window: it allocates nothing,
// opens no file and only copies rectangles.
#include "ticker/display/frame_drawing.h"

#include <algorithm>

#include "ticker/core/image_table.h"
#include "ticker/core/ticker_text.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "ticker/display/text_band.h"
#include "toolkit/core/window/window.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"
#include "toolkit/port/surface_copy.h"

FrameParameters FrameParams;
std::atomic<double> ScrollPosition{0};
std::atomic<int> FrameKeyMarker{0};

void TakeFrameParameters() {
  const TickerSettingsRecord& s = TickerSettings;
  FrameParameters p;
  p.gdiMode = s.gdiMode != 0;
  p.speed = s.speed;
  p.lineX = s.lineX;
  p.lineY = s.lineY;
  p.lineWidth = LineWindow.open ? LineWindow.width : s.lineWidth;
  p.lineHeight = LineWindow.open ? LineWindow.height : LineHeight();
  p.glyphHeight = s.glyphHeight;
  p.yOffset = s.yOffset;
  p.frameWidth = s.frameWidth;
  p.frameStyle = s.frameStyle;
  p.frameColor = s.frameColor;
  p.backgroundColor = s.backgroundColor;
  p.backgroundColor2 = s.backgroundColor2;
  p.syncLineSetting = s.syncLine;
  p.logoMode = s.logoMode;
  p.imageMode = s.imageMode;
  FrameParams = p;
}

double ScrollStep(int speed) {
  if (speed <= 0) return 0;
  if (speed == 1) return 0.5;
  return speed - 1;
}

// ============================== frame thread ==================================

namespace {

// The frame clock's reading of the wall clock (set on the main thread while
// the clock is stopped).
std::time_t wallBase = 0;
int64_t wallBaseUs = 0;

struct TimeDigits {
  bool wanted = true;  // read the time at the next GlyphFor of this frame
  int lastSecond = -1;
  unsigned tenthsAtSecond = 0;  // line.tenthsCounter when this second began
  std::tm tm = {};
  int hour12 = 12;
};
TimeDigits timeDigits;
bool blink = false;
bool emptyTextHidden = false;
bool timeShown = false;  // the frame being drawn shows clock digits or the colon
int lastSlideImage = 0;

void ReadTimeOnFrameThread() {
  const int64_t now = kivo::port::backend().clock().now_us();
  const std::time_t t = wallBase + std::time_t((now - wallBaseUs) / 1000000);
  localtime_r(&t, &timeDigits.tm);  // the zone was read at RetracerInit
  const int h = timeDigits.tm.tm_hour;
  timeDigits.hour12 = h == 0 ? 12 : (h > 12 ? h - 12 : h);
  if (timeDigits.tm.tm_sec != timeDigits.lastSecond) timeDigits.tenthsAtSecond = TickerState.line.tenthsCounter;
  timeDigits.lastSecond = timeDigits.tm.tm_sec;
}

struct View {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
  uint32_t* row(int y) const { return pixels + ptrdiff_t(y) * stride; }
};

View ViewOf(const kvpxmap* p) {
  if (const kivo::port::Surface* s = kvpxmap_surface(p)) return {s->pixels, s->width, s->height, s->stride};
  if (p->format == KVPX_TRUECOLOR && p->data)
    return {static_cast<uint32_t*>(p->data), p->width, p->height, p->width};
  return {};
}

// Copies (sx, sy, w, h) of src to (dx, dy) of dst, clipped to both; with
// `keyed` black source pixels leave the destination alone.
void Copy(const View& dst, int dx, int dy, const View& src, int sx, int sy, int w, int h, bool keyed) {
  const kivo::port::Surface to{dst.pixels, dst.width, dst.height, dst.stride};
  const kivo::port::Surface from{src.pixels, src.width, src.height, src.stride};
  if (!keyed) {
    kivo::port::CopyClipped(from, sx, sy, w, h, to, dx, dy);
    return;
  }
  if (!dst.pixels || !src.pixels || !kivo::port::ClipCopy(from, sx, sy, w, h, to, dx, dy)) return;
  for (int y = 0; y < h; ++y) {
    uint32_t* out = dst.row(dy + y) + dx;
    const uint32_t* in = src.row(sy + y) + sx;
    for (int x = 0; x < w; ++x)
      if (in[x]) out[x] = in[x];
  }
}

void Fill(const View& dst, int x, int y, int w, int h, uint32_t colour) {
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  w = std::min(w, dst.width - x);
  h = std::min(h, dst.height - y);
  if (!dst.pixels || w <= 0 || h <= 0) return;
  for (int r = y; r < y + h; ++r) std::fill_n(dst.row(r) + x, w, colour);
}

// The background halves under (x, y, w, h) of the line.
void FillBackground(const View& dst, int x, int y, int w, int h, const FrameParameters& fp) {
  const int half = fp.lineHeight / 2;
  Fill(dst, x, y, w, std::min(y + h, half) - y, uint32_t(fp.backgroundColor));
  Fill(dst, x, std::max(y, half), w, y + h - std::max(y, half), uint32_t(fp.backgroundColor2));
}

// What one position is drawn from.
struct Piece {
  const kvpxmap* source = nullptr;  // strip or picture
  int sx = 0, sy = 0;
  int width = 0;                    // full width
  int height = 0;
  int y = 0;                        // in the line
  bool keyed = false;
  bool picture = false;
};

// The slot a position's glyphs come from: its colour slot, or slot 0 when
// that one is not loaded.
const FontSlot* SlotFor(int position) {
  const int index = TickerText.colour[size_t(position)];
  if (index < kFontSlots && FontSlots[index].loaded) return &FontSlots[index];
  return FontSlots[0].loaded ? &FontSlots[0] : nullptr;
}

int WidthOf(int code, int glyph, int position, const FontSlot* current) {
  if (glyph <= 255) return current ? current->widths[glyph] : 0;
  if (IsWideCode(code)) {
    const FontSlot* slot = SlotFor(position);
    const GlyphPlace* place = slot ? PlaceOf(slot->pages, code) : nullptr;
    return place ? place->width : 0;
  }
  if (code == kCodePicture && !ImageTable.empty()) {
    const ImageEntry* e = ImageAt(TickerText.image[size_t(position)]);
    return PictureReady(e) ? e->picture.width() : 0;
  }
  return 0;
}

// The next position after `position`, wrapping after the end of the text.
int NextPosition(int position, bool seamless) {
  ++position;
  if (position >= TickerText.Capacity() || TickerText.codes[size_t(position)] == kCodeEnd)
    return seamless ? std::min(TickerText.leadIn, TickerText.Capacity() - 1) : 0;
  return position;
}

// Positions the text band does not hold: pictures (loaded or not: a
// picture loaded later changes the widths), clock digits and the colon,
// which change while the text stands, and wide codes, whose glyphs live in
// the slot's glyph pages rather than its strips.
bool IsSpecial(int code) {
  return code == kCodePicture || (code >= kCodeHour24Tens && code <= kCodeYearUnits) || code == kCodeClockColon ||
         IsWideCode(code);
}

// The text as the band walks it: the frame's own walk order, widths and
// glyphs.
class BandSource : public TextBandSource {
 public:
  BandSource(bool seamless, const FontSlot* widthSlot) : seamless_(seamless), widthSlot_(widthSlot) {}
  int Next(int position) const override { return NextPosition(position, seamless_); }
  int Width(int position) const override {
    const int code = TickerText.codes[size_t(position)];
    if (IsSpecial(code)) return -1;
    return WidthOf(code, GlyphFor(code), position, widthSlot_);
  }
  const kvpxmap* Glyph(int position, int& column) const override {
    const int code = TickerText.codes[size_t(position)];
    const int glyph = GlyphFor(code);
    const FontSlot* slot = SlotFor(position);
    if (!slot || glyph > 255 || IsSpecial(code)) return nullptr;
    const kvpxmap& strip = slot->strips[glyph < 32 ? 0 : (glyph - 32) / kGlyphsPerStrip];
    if (kvpxmap_mask(&strip)) return nullptr;
    column = strip.width * (glyph % kGlyphsPerStrip) / kGlyphsPerStrip;
    return &strip;
  }

 private:
  bool seamless_;
  const FontSlot* widthSlot_;
};

}  // namespace

void SetFrameWallClock(std::time_t seconds, int64_t clock_us) {
  wallBase = seconds;
  wallBaseUs = clock_us;
  timeDigits = TimeDigits{};
}

int GlyphFor(int code) {
  blink = false;
  if (code >= kCodeHour24Tens && code <= kCodeClockColon) {
    timeShown = true;
    if (timeDigits.wanted) {
      timeDigits.wanted = false;
      ReadTimeOnFrameThread();
    }
  }
  const std::tm& t = timeDigits.tm;
  auto tens = [](int v) { return '0' + (v / 10) % 10; };
  auto units = [](int v) { return '0' + v % 10; };
  switch (code) {
    case kCodeHour24Tens: return tens(t.tm_hour);
    case kCodeHour24Units: return units(t.tm_hour);
    case kCodeMinuteTens: return tens(t.tm_min);
    case kCodeMinuteUnits: return units(t.tm_min);
    case kCodeSecondTens: return tens(t.tm_sec);
    case kCodeSecondUnits: return units(t.tm_sec);
    case kCodeHour12Tens: return tens(timeDigits.hour12);
    case kCodeHour12Units: return units(timeDigits.hour12);
    case kCodeAmPm: return t.tm_hour >= 12 ? 'P' : 'A';
    case kCodeDayTens: return tens(t.tm_mday);
    case kCodeDayUnits: return units(t.tm_mday);
    case kCodeMonthTens: return tens(t.tm_mon + 1);
    case kCodeMonthUnits: return units(t.tm_mon + 1);
    case kCodeYearThousands: return '0' + ((t.tm_year + 1900) / 1000) % 10;
    case kCodeYearHundreds: return '0' + ((t.tm_year + 1900) / 100) % 10;
    case kCodeYearTens: return tens(t.tm_year + 1900);
    case kCodeYearUnits: return units(t.tm_year + 1900);
    case kCodeClockColon:
      // Hidden during the first half of every second.
      blink = (TickerState.line.tenthsCounter - timeDigits.tenthsAtSecond) % 10 < 5;
      TickerState.handOver.colonDrawn = true;
      return ':';
    default: break;
  }
  if (code <= 65280) return code;
  return code - 65280;
}

bool EmptyTextHiddenOnFrameThread() { return emptyTextHidden; }

bool FrameShowedTimeOnFrameThread() { return timeShown; }

bool LineObscuredOnFrameThread() { return kvllgui_obscured(&LineWindow.window.llwin); }

bool DrawFrame(int p) {
  // An empty text: the line goes to the tray (once) and comes back with text.
  if (TickerText.textEmpty || TickerText.Capacity() == 0) {
    if (!emptyTextHidden) {
      emptyTextHidden = true;
      FrameNotices.fetch_or(kNoticeTextEmpty);
    }
    return true;
  }
  if (emptyTextHidden) {
    emptyTextHidden = false;
    FrameNotices.fetch_or(kNoticeTextBack);
  }
  blink = false;
  timeDigits.wanted = true;
  timeShown = false;

  const FrameParameters& fp = FrameParams;
  const bool gdi = fp.gdiMode;
  const bool seamless = gdi && TickerText.seamlessWrap;
  const int m = fp.frameStyle == 0 ? fp.frameWidth : 0;
  const int usable = fp.lineWidth - 2 * m;
  const int current = std::clamp(CurrentFontSlot.load(), 0, kFontSlots - 1);
  const FontSlot* widthSlot = FontSlots[current].loaded ? &FontSlots[current] : SlotFor(0);
  const int glyphY = (fp.lineHeight - fp.glyphHeight) / 2;

  // The first position: the one the scroll position falls into.
  bool wrapped = false;
  int position = 0;
  int64_t r = std::max(p, 0);
  int64_t passWidth = 0;  // width of the text walked since the last wrap
  int w = 0;
  for (int64_t steps = 0;; ++steps) {
    const int code = TickerText.codes[size_t(position)];
    if (code == kCodeEnd) {
      // Past the end: go on at the start (seamless: after the lead-in).
      if (passWidth == 0 && steps > 0) return true;  // nothing in the text has width
      if (!seamless) wrapped = true;
      if (passWidth > 0 && r >= passWidth) r %= passWidth;  // a position far beyond the text
      passWidth = 0;
      position = seamless ? std::min(TickerText.leadIn, TickerText.Capacity() - 1) : 0;
      if (TickerText.codes[size_t(position)] == kCodeEnd) return true;
      continue;
    }
    w = WidthOf(code, GlyphFor(code), position, widthSlot);
    if (r < w) break;
    r -= w;
    passWidth += w;
    if (++position >= TickerText.Capacity()) position = 0;
  }

  // The pieces of the walk, drawn as they are found.
  View back = gdi ? View{} : ViewOf(&LineWindow.backBuffer);
  kvllgui_window* win = &LineWindow.window.llwin;
  if (!gdi) {
    // What the screen shows after the sync moment was drawn one frame ago.
    // The rows outside the glyph band keep the halves and the frame they
    // got at the opening; only the band is drawn anew.
    if (!kvllgui_showpxmap_onvblank(win, &LineWindow.backBuffer)) kvllgui_showpxmap(win, &LineWindow.backBuffer, true);
  } else {
    kvllgui_getdc(win);
  }
  int keyMarker = 0;
  auto draw = [&](int pos, int code, int glyph, int offset, int width, int x) {
    if (code == kCodePicture && glyph > 255) {
      const ImageEntry* e = ImageAt(TickerText.image[size_t(pos)]);
      if (!PictureReady(e)) return;
      const kvpxmap& pic = e->picture;
      const int h = gdi ? pic.height : std::min(pic.height, fp.glyphHeight);
      const int y = (fp.lineHeight - pic.height) / 2;
      if (gdi) {
        kvllgui_drawimage(const_cast<kvpxmap*>(&pic), x, y, width, h, offset, 0);
      } else {
        // The band around a lower or transparent picture is background.
        if (h < fp.glyphHeight || e->possiblyTransparent) FillBackground(back, x, glyphY, width, fp.glyphHeight, fp);
        Copy(back, x, y, ViewOf(&pic), offset, 0, width, h, e->possiblyTransparent);
      }
      return;
    }
    const FontSlot* slot = SlotFor(pos);
    if (!slot) return;
    if (IsWideCode(code)) {
      const GlyphPlace* place = PlaceOf(slot->pages, code);
      if (!place) return;
      const kvpxmap& page = slot->pages.pages[size_t(place->page)];
      if (gdi)
        kvllgui_drawimage(const_cast<kvpxmap*>(&page), x, glyphY, width, fp.glyphHeight, place->x + offset, 0);
      else
        Copy(back, x, glyphY, ViewOf(&page), place->x + offset, 0, width, fp.glyphHeight, false);
      return;
    }
    const bool hidden = blink;
    const int g = hidden ? 32 : glyph;
    const kvpxmap& strip = slot->strips[g < 32 ? 0 : (g - 32) / kGlyphsPerStrip];
    const int column = hidden ? 0 : strip.width * (g % kGlyphsPerStrip) / kGlyphsPerStrip;
    if (gdi)
      kvllgui_drawimage(const_cast<kvpxmap*>(&strip), x, glyphY, width, fp.glyphHeight, column + offset, 0);
    else
      Copy(back, x, glyphY, ViewOf(&strip), column + offset, 0, width, fp.glyphHeight, false);
  };

  // The walk over the line's positions from the first one; `drawing`
  // draws each piece, otherwise the walk only notes what the frame holds.
  const int firstPosition = position;
  const int firstWidth = w;
  int lastPosition = position;
  bool special = false;  // pictures, clock digits or the colon on the line
  int64_t drawn = 0;     // columns of the line the frame covers
  auto walk = [&](bool drawing) {
    position = firstPosition;
    const int code = TickerText.codes[size_t(position)];
    const int glyph = GlyphFor(code);
    if (glyph > 255 && code != kCodePicture && !IsWideCode(code)) keyMarker = code;
    special = special || IsSpecial(code);
    const int first = int(std::min<int64_t>(firstWidth - r, usable));
    if (drawing) draw(position, code, glyph, int(r), first, m);
    drawn = first;
    int64_t sum = firstWidth - r;
    lastPosition = position;
    int idle = 0;  // positions in a row that took no width
    while (sum < usable && idle <= TickerText.Capacity()) {
      position = NextPosition(position, seamless);
      const int code = TickerText.codes[size_t(position)];
      const int glyph = GlyphFor(code);
      const int full = WidthOf(code, glyph, position, widthSlot);
      lastPosition = position;
      special = special || IsSpecial(code);
      if (full == 0) {
        if (glyph > 255 && code != kCodePicture && !IsWideCode(code)) keyMarker = code;
        ++idle;
        continue;
      }
      idle = 0;
      const int cut = int(std::min<int64_t>(full, usable - sum));
      if (cut < 1) break;
      if (drawing) draw(position, code, glyph, 0, cut, int(m + sum));
      drawn = sum + cut;
      sum += full;
    }
  };
  // The server method shows a frame of plain text from the text band; a
  // frame with pictures or clock digits is drawn glyph by glyph.
  bool fromBand = false;
  if (gdi) {
    walk(false);
    if (!special) {
      const BandSource source(seamless, widthSlot);
      fromBand = ShowFromTextBand(source, current, firstPosition, int(r), int(drawn), m, glyphY, fp.glyphHeight);
    }
  }
  if (!fromBand) walk(true);

  // The logo over the text, then (fast method) the frame over everything.
  if (LineWindow.logoLoaded && (fp.logoMode == 1 || fp.logoMode == 2)) {
    const kvpxmap& logo = LineWindow.logo;
    const int x = fp.logoMode == 1 ? m : fp.lineWidth - m - logo.width;
    if (gdi)
      kvllgui_drawimage(const_cast<kvpxmap*>(&logo), x, fp.frameWidth, logo.width, logo.height, 0, 0);
    else
      Copy(back, x, fp.frameWidth, ViewOf(&logo), 0, 0, logo.width, logo.height, LineWindow.logoTransparent);
  }
  if (!gdi && fp.frameWidth != 0) {
    // The frame lies over everything: again where the band reaches into it.
    int rects[4][4];
    const int n = FrameRectangles(fp.frameStyle, fp.frameWidth, fp.lineWidth, fp.lineHeight, rects);
    for (int i = 0; i < n; ++i) {
      const int y0 = std::max(rects[i][1], glyphY), y1 = std::min(rects[i][1] + rects[i][3], glyphY + fp.glyphHeight);
      if (y1 > y0) Fill(back, rects[i][0], y0, rects[i][2], y1 - y0, uint32_t(fp.frameColor));
    }
  }
  if (gdi) {
    FrameKeyMarker = keyMarker;
    kvllgui_releasedc(win);
  }

  // The slide show follows the picture at the right end of the line.
  if (fp.imageMode == 3 && !ImageTable.empty()) {
    const int index = TickerText.image[size_t(lastPosition)];
    const ImageEntry* e = ImageAt(index);
    if (PictureReady(e) && index != lastSlideImage) {
      lastSlideImage = index;
      TickerState.frame.slideImage = index;
      TickerState.handOver.slideRequest = true;
    }
  }
  return wrapped;
}
