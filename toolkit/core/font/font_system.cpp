// System fonts: a face of the desktop rendered once into the bitmap form of
// the font table, with hard edges, through the port's system-font service.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/core/config/config.h"
#include "toolkit/core/font/font_internal.h"
#include "toolkit/core/text/text.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/system_fonts.h"

namespace kivo::core {
namespace {

bool g_reload = false;

// Character code map for the codes 128 to 255; 0 = the code itself.
int g_charmap[128] = {};

char32_t character_for(int code) {
  if (code < 128) return static_cast<char32_t>(code);
  int mapped = g_charmap[code - 128];
  if (mapped <= 0) return kivo::core::cp1252_to_unicode(static_cast<unsigned char>(code));
  if (mapped <= 255) return kivo::core::cp1252_to_unicode(static_cast<unsigned char>(mapped));
  return mapped <= 0x10FFFF ? static_cast<char32_t>(mapped) : 0;
}

// One glyph taken from the drawing surface.
struct Cut {
  int width = 0;
  std::vector<uint8_t> bytes;
};


// What cutting a glyph needs of an opened system font.
struct CutGeometry {
  int handle = 0;
  kivo::port::SystemFontMetrics metrics;
  int cell = 0;         // widest advance plus the extra cell width
  int space_width = 0;  // width of a character without ink
  bool underlined = false;
  bool fit = false;     // keep the ink of a taller glyph inside the font's height
};

// Shrinks a glyph whose ink is taller than `height` to that height, both
// ways by the same factor (a pixel of the result has ink when any pixel it
// covers has), so that none of it is cut off.
void shrink_to_height(kivo::port::SystemGlyph& g, int height) {
  if (g.height <= height || height <= 0 || g.width <= 0) return;
  const int w = std::max(1, static_cast<int>(static_cast<long long>(g.width) * height / g.height));
  std::vector<uint8_t> mask(static_cast<size_t>(w) * height, 0);
  for (int y = 0; y < height; ++y) {
    const int y0 = static_cast<int>(static_cast<long long>(y) * g.height / height);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * g.height / height));
    for (int x = 0; x < w; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * g.width / w);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * g.width / w));
      bool ink = false;
      for (int sy = y0; sy < y1 && sy < g.height && !ink; ++sy)
        for (int sx = x0; sx < x1 && sx < g.width && !ink; ++sx) ink = g.mask[static_cast<size_t>(sy) * g.width + sx] != 0;
      mask[static_cast<size_t>(y) * w + x] = ink ? 1 : 0;
    }
  }
  g.top = g.top * height / g.height;
  g.left = g.left * w / g.width;
  g.advance = g.advance * w / g.width;
  g.width = w;
  g.height = height;
  g.mask = std::move(mask);
}

// Draws one character on a surface of twice the cell's width and the font's
// height (the pen at half the cell on the baseline) and cuts out its ink,
// widened to the advance with the ink centred. False when no face of the
// desktop has the character (the cut is then a blank of the space's width).
bool cut_glyph(kivo::port::SystemFonts& service, const CutGeometry& geometry, const std::u32string& text, Cut& cut) {
  const kivo::port::SystemFontMetrics& m = geometry.metrics;
  const int height = m.height;
  const int pen = geometry.cell / 2;
  kivo::port::SystemGlyph g;
  int advance = geometry.space_width;
  const bool found = !text.empty() && text[0] != 0 &&
                     (text.size() == 1 ? service.glyph(geometry.handle, text[0], g) : service.run(geometry.handle, text, g));
  if (found && geometry.fit && g.height > 0) {
    // Ink above the ascent or below the descent (the marks of a face
    // taller than the font's, Devanagari vowel signs, Arabic points,
    // stacked Thai marks) would be cut: the glyph moves down or up just
    // enough to fit, and one taller than the font is shrunk first.
    shrink_to_height(g, height);
    const int above = g.top - m.ascent;                  // rows cut at the top
    const int below = (m.ascent - g.top + g.height) - height;  // rows cut at the bottom
    if (above > 0) g.top -= std::min(above, std::max(0, -below));
    else if (below > 0) g.top += std::min(below, std::max(0, -above));
  }
  // A shaped run may be wider than two cells.
  const int surface_w = std::min(std::max({2 * geometry.cell, pen + g.left + g.width + 1, pen + g.advance + 1}),
                                 kvfont_max_glyph_width + pen);
  std::vector<uint8_t> surface(static_cast<size_t>(surface_w) * height, 0);
  if (found) {
    advance = g.advance;
    for (int y = 0; y < g.height; ++y) {
      int sy = m.ascent - g.top + y;
      if (sy < 0 || sy >= height) continue;
      for (int x = 0; x < g.width; ++x) {
        int sx = pen + g.left + x;
        if (sx >= 0 && sx < surface_w && g.mask[static_cast<size_t>(y) * g.width + x])
          surface[static_cast<size_t>(sy) * surface_w + sx] = 1;
      }
    }
  }
  if (geometry.underlined) {
    for (int t = 0; t < m.underline_thickness; ++t) {
      int sy = m.ascent + m.underline_position + t;
      if (sy < 0 || sy >= height) continue;
      for (int sx = pen; sx < pen + advance && sx < surface_w; ++sx) surface[static_cast<size_t>(sy) * surface_w + sx] = 1;
    }
  }
  int left = surface_w, right = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < surface_w; ++x)
      if (surface[static_cast<size_t>(y) * surface_w + x]) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  int start = 0, width = geometry.space_width;
  if (right >= 0) {
    start = left;
    width = right - left + 1;
    for (int step = 1; width < advance; ++step) {
      ++width;
      if (step % 2 == 0 && start > 0) --start;
    }
  }
  width = std::clamp(width, 0, kvfont_max_glyph_width);
  cut.width = width;
  cut.bytes.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int sx = start + x;
      if (sx < surface_w) cut.bytes[static_cast<size_t>(y) * width + x] = surface[static_cast<size_t>(y) * surface_w + sx];
    }
  return found;
}

// The system font kvfont_systemglyph has open: the font it was made for.
struct OpenGlyphSource {
  int font = 0;
  std::string alias;  // a font identifier may be handed out again after unloading
  CutGeometry geometry;
};
OpenGlyphSource g_open;

// The request a configuration string makes; false when it asks for too much.
bool request_for(const std::string& text, kivo::port::SystemFontRequest& request, kvcfg_fontattr& r) {
  kvcfgstr_tokens tokens;
  kvcfgstr_split(text, tokens);
  std::string face = tokens.empty() ? "" : tokens[0];
  const size_t a = face.find_first_not_of(" \t"), b = face.find_last_not_of(" \t");
  face = a == std::string::npos ? "" : face.substr(a, b - a + 1);
  kvcfgstr_fontattr(tokens, 1, r);
  if (face.empty()) return false;
  if (r.points > kvfont_max_points || std::abs(r.height) > kvfont_max_request || std::abs(r.width) > kvfont_max_request ||
      r.xsextra < 0 || r.xsextra > kvfont_max_request || r.points < 0)
    return false;
  request.face = face;
  if (r.points > 0) {
    request.pixel_height = -((r.points * 96 + 36) / 72);
    request.pixel_width = 0;
  } else {
    request.pixel_height = r.height != 0 ? r.height : -16;  // 12 points when no size is given
    request.pixel_width = std::abs(r.width);
  }
  request.bold = r.bold;
  request.italic = r.italic;
  return true;
}

}  // namespace
}  // namespace kivo::core

void kvfont_reload(bool on) { kivo::core::g_reload = on; }

void kvfont_setcharmap(int code, int value) {
  if (code < 128 || code > 255) return;
  kivo::core::g_charmap[code - 128] = value == code ? 0 : value;
}

int kvfont_loadsystem(const char* format, ...) {
  using namespace kivo::core;
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  const std::string text = kvcfgstr_vformat(format, args);
  va_end(args);

  if (!g_reload) {
    int existing = kvfont_findalias(text.c_str());
    if (existing >= 0) return kvfont_id(existing);
  }
  kivo::port::SystemFontRequest request;
  kvcfg_fontattr r;
  if (!request_for(text, request, r)) return 0;
  const std::string& face = request.face;
  auto& service = kivo::port::backend().system_fonts();
  int handle = service.open(request);
  if (handle == 0) return 0;
  const kivo::port::SystemFontMetrics m = service.metrics(handle);
  const int height = m.height;
  const int cell = r.xsextra + m.max_advance;
  if (height <= 0 || height > kvfont_max_height || cell <= 0) {
    service.close(handle);
    return 0;
  }

  std::vector<Cut> cuts(kvfont_charcount);
  kivo::port::SystemGlyph g;
  const int space_width = service.glyph(handle, U' ', g) ? g.advance : cell / 3;
  const CutGeometry geometry{handle, m, cell, space_width, r.underlined};
  const int count = 223;  // the codes 32 to 254; 255 has no glyph
  for (int i = 0; i < count; ++i)
    cut_glyph(service, geometry, std::u32string(1, character_for(32 + i)), cuts[static_cast<size_t>(i)]);
  service.close(handle);
  for (int i = count; i < kvfont_charcount; ++i) cuts[static_cast<size_t>(i)] = cuts['@' - 32];

  kvfont f;
  f.name = "system font " + face + " " + std::to_string(r.points);
  f.alias = text;
  f.ysize = height;
  f.ascent = r.ascent > 0 ? r.ascent : m.ascent;
  f.descent = r.descent > 0 ? r.descent : m.descent;
  f.slant = r.italic ? 1 : 0;
  f.weight = r.bold ? 2 : 1;
  f.width = std::abs(r.width);
  f.points = r.points;
  f.foundry = m.resolved;
  f.chars = kvfont_charcount;
  size_t total = 0;
  for (const Cut& c : cuts) total += c.bytes.size();
  f.data.reserve(total);
  bool same = true;
  for (int i = 0; i < kvfont_charcount; ++i) {
    const Cut& c = cuts[static_cast<size_t>(i)];
    f.widths[i] = c.width;
    f.offsets[i] = static_cast<int32_t>(f.data.size());
    f.data.insert(f.data.end(), c.bytes.begin(), c.bytes.end());
    if (c.width != cuts[0].width) same = false;
  }
  f.xsize = f.widths['x' - 32];
  f.spacing = same ? 1 : 2;
  return font_register(std::move(f));
}

bool kvfont_systemglyph(int font, char32_t character, std::vector<uint8_t>& bitmap, int* width) {
  return kvfont_systemrun(font, std::u32string(1, character), bitmap, width);
}

bool kvfont_systemrun(int font, const std::u32string& text, std::vector<uint8_t>& bitmap, int* width) {
  using namespace kivo::core;
  bitmap.clear();
  if (width) *width = 0;
  const kvfont* record = kvfont_record(font);
  if (!record || record->name.rfind("system font ", 0) != 0) return false;
  auto& service = kivo::port::backend().system_fonts();
  if (g_open.font != font || g_open.alias != record->alias || g_open.geometry.handle == 0) {
    kvfont_systemglyph_close();
    kivo::port::SystemFontRequest request;
    kvcfg_fontattr r;
    if (!request_for(record->alias, request, r)) return false;
    const int handle = service.open(request);
    if (handle == 0) return false;
    g_open.font = font;
    g_open.alias = record->alias;
    g_open.geometry.handle = handle;
    g_open.geometry.metrics = service.metrics(handle);
    g_open.geometry.cell = r.xsextra + g_open.geometry.metrics.max_advance;
    g_open.geometry.underlined = r.underlined;
    g_open.geometry.fit = true;
    kivo::port::SystemGlyph g;
    g_open.geometry.space_width = service.glyph(handle, U' ', g) ? g.advance : g_open.geometry.cell / 3;
  }
  if (g_open.geometry.metrics.height != record->ysize || g_open.geometry.cell <= 0) return false;
  Cut cut;
  const bool found = cut_glyph(service, g_open.geometry, text, cut);
  bitmap = std::move(cut.bytes);
  if (width) *width = cut.width;
  return found;
}

void kvfont_systemglyph_close() {
  using namespace kivo::core;
  if (g_open.geometry.handle != 0) kivo::port::backend().system_fonts().close(g_open.geometry.handle);
  g_open = OpenGlyphSource{};
}
