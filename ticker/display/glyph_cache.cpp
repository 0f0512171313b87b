#include "ticker/display/glyph_cache.h"

#include <algorithm>
#include <cstdio>

#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/write_failure.h"
#include "ticker/core/code_table.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_render.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/text/text.h"

FontSlot FontSlots[kFontSlots];
std::atomic<int> CurrentFontSlot{0};

namespace {

bool resourceWarningShown = false;

// File names get at most this much of the font description; longer ones end
// in a hash of the whole so that two descriptions never share a name.
constexpr size_t kFontNameMax = 96;

std::string FontNameField(const std::string& spec) {
  std::string name = spec;
  for (char& c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) c = '_';
  if (name.size() > kFontNameMax) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : spec) hash = (hash ^ c) * 16777619u;
    name = name.substr(0, kFontNameMax) + kivo::core::format("_%08X", hash);
  }
  return name;
}


int Darkened(int colour, int by) {
  int out = 0;
  for (int shift : {16, 8, 0}) out |= std::clamp(((colour >> shift) & 0xFF) - by, 0, 255) << shift;
  return out;
}

void FreeSlot(FontSlot& slot) {
  for (kvpxmap& strip : slot.strips) kvpxmap_free(&strip);
  FreeGlyphPages(slot.pages);
}

bool ToDrawingFormat(kvpxmap& strip, bool gdi) { return ToGlyphDrawingFormat(strip, gdi); }

bool LoadStrip(kvpxmap& strip, const std::string& path, bool gdi) {
  int w = 0, h = 0;
  if (!kvgetpicturesizes(path.c_str(), &w, &h)) return false;
  kvpxmap_init(&strip);
  strip.width = w;
  strip.height = h;
  strip.format = KVPX_TRUECOLOR;
  const char* const tokens[] = {path.c_str(), nullptr};
  return kvpxmap_allocate(&strip) && kvpxmap_loadfromfile_pcx(&strip, path.c_str(), tokens, 0, 0, -1, -1) &&
         ToDrawingFormat(strip, gdi);
}

// Out of picture memory or a damaged cache file: later colours fall back to
// the text colour; the line keeps drawing with the slots it has.
int ResourceFailure(FontSlot& slot) {
  LogLine("Not enough ressources to load font!!!");
  if (!resourceWarningShown) {
    resourceWarningShown = true;
    // Shown as a message box once the toolkit has message boxes.
    LogLine("%s", TickerSettings.language == 1 ? "Warnung: es können nicht alle Zeichensätze geladen werden!"
                                               : "Warning: not enough resources to load font(s)!");
  }
  TickerState.main.fontsDegraded = true;
  FreeSlot(slot);
  slot.loaded = false;
  return 0;
}

// A set is complete when its width file, written last, has its full size and
// every strip is a picture of the set's one height: a set cut off by a full
// disk (or written by a run that was killed) is rendered anew.
bool CachedSetComplete(const GlyphStyle& style) {
  if (kvfile_size(InFontDir(GlyphCacheName(style, -1)).c_str()) != kWidthFileBytes) return false;
  int height = -1;
  for (int k = 0; k < kGlyphStrips; ++k) {
    const std::string path = InFontDir(GlyphCacheName(style, k));
    int w = 0, h = 0;
    if (kvfile_size(path.c_str()) <= 0 || !kvgetpicturesizes(path.c_str(), &w, &h) || w <= 0 || h <= 0) return false;
    if (height >= 0 && h != height) return false;
    height = h;
  }
  return true;
}

void RemoveCachedSet(const GlyphStyle& style) {
  for (int k = -1; k < kGlyphStrips; ++k) std::remove(InFontDir(GlyphCacheName(style, k)).c_str());
}

bool LoadFromCache(FontSlot& slot, int index, const GlyphStyle& style) {
  LogLine("load cached font: %s", style.fontSpec.c_str());
  for (int k = 0; k < kGlyphStrips; ++k) {
    const std::string name = GlyphCacheName(style, k);
    if (!LoadStrip(slot.strips[k], InFontDir(name), style.gdi)) return false;
    if (style.gdi)
      LogLine("cimgnew[%d][%d] opened: %s xs=%d ys=%d", index, k, name.c_str(), slot.strips[k].width,
              slot.strips[k].height);
    else
      LogLine("cimgnew[%d][%d] opened: %s vmem=%d", index, k, name.c_str(),
              kvpxmap_surface(&slot.strips[k]) && kvpxmap_surface(&slot.strips[k])->in_video_memory ? 1 : 0);
  }
  const std::string widthName = GlyphCacheName(style, -1);
  std::string bytes;
  if (!kvfile_read(bytes, InFontDir(widthName).c_str()) || bytes.size() != size_t(kWidthFileBytes)) return false;
  for (size_t i = 0; i < 256; ++i) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
    slot.widths[i] = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    slot.widths[i] = std::clamp(slot.widths[i], 0, kvpxmap_max_dimension);
  }
  LogLine("%s loaded", widthName.c_str());
  // The strips carry |shadowY| rows below the glyph pictures.
  TickerSettings.glyphHeight = std::max(1, slot.strips[0].height - std::abs(style.shadowY));
  LogLine("ok, cached font loaded, ys=%d", TickerSettings.glyphHeight);
  return true;
}

}  // namespace

int CreateGlyphFont(const GlyphStyle& style) {
  kvfont_reload(true);  // always rendered anew: the code table may have changed
  int font = 0;
  if (style.antialias) {
    const std::string& spec = style.fontSpec;
    const std::string face = spec.substr(0, spec.find(','));
    int points = 12;
    const size_t at = spec.find("oints=");
    if (at != std::string::npos) points = std::atoi(spec.c_str() + at + 6);
    if (points <= 0) points = 12;
    points = std::min(points, kvfont_max_points / 2);
    const bool bold = spec.find("bold") != std::string::npos;
    const std::string doubled = kivo::core::format("%s,points=%d%s", face.c_str(), points * 2, bold ? ",bold" : "");
    LogLine("load for antialiasing: %s", doubled.c_str());
    font = kvfont_loadsystem("%s", doubled.c_str());
  } else {
    font = kvfont_loadsystem("%s", style.fontSpec.c_str());
    LogLine("font loaded");
  }
  kvfont_reload(false);
  LogLine("font loaded, af=%d", font);
  return font;
}

bool ToGlyphDrawingFormat(kvpxmap& strip, bool gdi) {
  return gdi ? kvpxmap_convert2server(&strip) : kvpxmap_convert2directx(&strip);
}

namespace {

// The strips first, the width file last: the width file marks the set as
// complete. A set that could not be written whole is removed.
bool SaveRendered(RenderedGlyphs& glyphs, const GlyphStyle& style) {
  bool saved = true;
  for (int k = 0; k < kGlyphStrips && saved; ++k)
    saved = kvpxmap_savetofile(&glyphs.strips[k], "%s", InFontDir(GlyphCacheName(style, k)).c_str());
  unsigned char bytes[kWidthFileBytes];
  for (int i = 0; i < 256; ++i)
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<unsigned char>(uint32_t(glyphs.widths[i]) >> (8 * b));
  saved = saved && kvfile_write(bytes, InFontDir(GlyphCacheName(style, -1)).c_str(), sizeof bytes);
  if (!saved) RemoveCachedSet(style);
  return saved;
}

int Render(FontSlot& slot, const GlyphStyle& style) {
  LogLine("load font: %s", style.fontSpec.c_str());
  const int font = CreateGlyphFont(style);
  if (!font) {
    // The start-up falls back to the default font; ending the program here
    // would make a bad description in the settings file fatal at every start.
    LogLine("%s", TickerSettings.language == 1 ? "Fehler beim Laden des Zeichensatzes." : "Error loading font.");
    slot.loaded = false;
    return -1;
  }
  RenderedGlyphs glyphs;
  if (!RenderGlyphs(style, font, glyphs)) {
    kvfont_unload(font);
    return 0;
  }
  LogLine("fontheight=%d", glyphs.glyphHeight);
  kvfont_unload(font);
  // The files first (from the truecolor pictures), then the drawing format.
  if (!SaveRendered(glyphs, style))
    LogLine("could not write the glyph cache in %s: %s", FontDir().c_str(), WriteErrorText(kvfile_last_error()).c_str());
  for (int k = 0; k < kGlyphStrips; ++k) {
    if (!ToDrawingFormat(glyphs.strips[k], style.gdi)) {
      FreeRenderedGlyphs(glyphs);
      return 0;
    }
    slot.strips[k] = glyphs.strips[k];
    glyphs.strips[k] = kvpxmap{};
  }
  std::copy(std::begin(glyphs.widths), std::end(glyphs.widths), std::begin(slot.widths));
  TickerSettings.glyphHeight = std::max(1, glyphs.glyphHeight);
  LogLine("ok, font loaded");
  return 1;
}

}  // namespace

int NudgeColour(int c) {
  const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  if (r < 128) return c + 0x010000;
  if (g < 128) return c + 0x000100;
  if (b < 128) return c + 0x000001;
  return c - 0x010000;
}

GlyphStyle GlyphStyleFor(int colour, const TickerSettingsRecord& s, bool fontsDegraded) {
  GlyphStyle style;
  style.gdi = s.gdiMode != 0;
  int t = colour & 0xFFFFFF;
  if (t == s.backgroundColor) t = NudgeColour(t);  // text never in the background's colour
  if (fontsDegraded && !style.gdi) t = s.textColor;
  style.text = t;
  style.draw = (!style.gdi && t == 0) ? 1 : t;  // black is the transparent colour of fast pictures
  style.text2 = s.textColor2;
  style.background = s.backgroundColor;
  style.background2 = s.backgroundColor2;
  style.shadowX = std::clamp(s.shadowX, -50, 50);
  style.shadowY = std::clamp(s.shadowY, -50, 50);
  style.outlineWidth = std::clamp(s.outlineWidth, 0, 10);
  style.shadow = (style.shadowX == 0 && style.shadowY == 0)
                     ? -1
                     : (s.shadowColorFixed ? s.shadowColor : Darkened(t, s.shadowDarken));
  style.outline = s.outlineColorFixed ? s.outlineColor : Darkened(t, s.outlineDarken);
  style.fontSpec = s.fontSpec;
  style.antialias = s.antialias != 0;
  return style;
}

std::string GlyphCacheName(const GlyphStyle& style, int strip) {
  const std::string stripField = strip < 0 ? "x" : kivo::core::format("%x", strip);
  return kivo::core::format("%s/cimg_%06X_%06X_%06X_%06X_%s_%d_%s_%02d_%02d_%06X_%02d_%06X.%s", kGlyphCacheFolder,
                     unsigned(style.text), unsigned(style.text2), unsigned(style.background2),
                     unsigned(style.background), FontNameField(style.fontSpec).c_str(), style.antialias ? 1 : 0,
                     stripField.c_str(), style.shadowX + 50, style.shadowY + 50, unsigned(style.shadow),
                     style.outlineWidth, unsigned(style.outline), strip < 0 ? "fxs" : "pcx");
}

namespace {

// With oneColour the gradient's second colour is `colour` too.
int LoadSlot(int colour, bool oneColour);

int LoadSlotForFrames(int colour, bool oneColour) {
  const int slot = LoadSlot(colour, oneColour);
  // The frame clock's copy of the settings gets the new glyph height while
  // scrolling is still held (SuspendScrolling inside LoadSlot is over, but
  // the caller's suspension, if any, still stands; otherwise wait once more).
  const bool was = TickerState.line.scrollSuspended.load();
  SuspendScrolling();
  TakeFrameParameters();
  TickerState.line.scrollSuspended = was;
  return slot;
}

}  // namespace

int LoadCurrentFont(int colour) { return LoadSlotForFrames(colour, false); }

int LoadFontInOneColour(int colour) { return LoadSlotForFrames(colour, true); }

namespace {

int LoadSlot(int colour, bool oneColour) {
  ApplyCodeTableToFonts();
  const bool gdi = TickerSettings.gdiMode != 0;
  if (gdi && TickerState.main.fontsDegraded) return 0;
  GlyphStyle style = GlyphStyleFor(colour, TickerSettings, TickerState.main.fontsDegraded);
  if (oneColour) style.text2 = colour;
  // Puts back what the caller had (the drawing-method variant that clears it
  // is not kept: a caller that suspended scrolling expects it to stay so).
  ScrollingPause pause;

  int index = -1;
  for (int i = 0; i < kFontSlots && index < 0; ++i)
    if (FontSlots[i].colour == style.text) index = i;
  for (int i = 0; i < kFontSlots && index < 0; ++i)
    if (FontSlots[i].colour == -1) index = i;
  if (index < 0) index = 0;
  FontSlot& slot = FontSlots[index];
  slot.colour = style.text;
  slot.style = style;
  CurrentFontSlot = index;
  LogLine("LoadCurrentFont: color=%06X fidx=%d", unsigned(style.text), index);
  CreateFontFolder();
  if (slot.loaded) {
    LogLine("del cimg[%d]", index);
    FreeSlot(slot);
  }
  slot.loaded = true;

  if (CachedSetComplete(style)) {
    if (LoadFromCache(slot, index, style)) return index;
    LogLine("cached font damaged, render it anew");
    FreeSlot(slot);
  } else if (kvfile_exists(InFontDir(GlyphCacheName(style, 0)).c_str()) ||
             kvfile_exists(InFontDir(GlyphCacheName(style, -1)).c_str())) {
    LogLine("cached font incomplete, render it anew");
  }
  const int rendered = Render(slot, style);
  if (rendered < 0) return 0;
  if (rendered == 0) return ResourceFailure(slot);
  return index;
}

}  // namespace

void ClearFonts() {
  ScrollingPause pause;
  for (FontSlot& slot : FontSlots) {
    FreeSlot(slot);
    slot.colour = -1;
    slot.loaded = false;
  }
  CurrentFontSlot = 0;
  TickerState.main.fontsDegraded = false;
  resourceWarningShown = false;
  LogLine("Fonts cleared");
}
