// System fonts through GDI: a face is resolved by the font mapper as every
// Windows program resolves it, glyphs come from GetGlyphOutline as hard-edged
// (1 bit) bitmaps. A character the face lacks is looked up in a few faces
// Windows ships for wide coverage, then in any family of the desktop that
// covers it. Runs that shape together are shaped by
// DirectWrite on the same face and drawn from the same GDI glyphs; lines are
// given DirectWrite's bidi levels.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "toolkit/port/win32/direct_write.h"
#include "toolkit/port/win32/services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

constexpr const wchar_t* kFallbackFaces[] = {L"Segoe UI Symbol", L"Arial Unicode MS", L"MS Gothic", L"SimSun",
                                             L"Segoe UI", L"Nirmala UI", L"Mangal", L"Leelawadee UI", L"Tahoma"};

struct OpenFont {
  SystemFontRequest request;
  HFONT font = nullptr;
  SystemFontMetrics metrics;
  std::map<std::wstring, HFONT> fallbacks;  // opened on demand
};

HFONT create_font(const SystemFontRequest& request, const std::wstring& face) {
  LOGFONTW lf{};
  lf.lfHeight = request.pixel_height;  // > 0 cell height, < 0 em height: GDI's own rule
  lf.lfWidth = request.pixel_width;
  lf.lfWeight = request.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = request.italic ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&lf);
}

int CALLBACK add_family(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM user) {
  auto* names = reinterpret_cast<std::set<std::string>*>(user);
  if ((type & TRUETYPE_FONTTYPE) || !(type & RASTER_FONTTYPE))
    if (lf->lfFaceName[0] && lf->lfFaceName[0] != L'@') names->insert(narrow(lf->lfFaceName));
  return 1;
}

int CALLBACK add_wide_family(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM user) {
  auto* names = reinterpret_cast<std::set<std::wstring>*>(user);
  if ((type & TRUETYPE_FONTTYPE) && lf->lfFaceName[0] && lf->lfFaceName[0] != L'@') names->insert(lf->lfFaceName);
  return 1;
}

class GdiSystemFonts : public SystemFonts {
 public:
  GdiSystemFonts() : dc_(CreateCompatibleDC(nullptr)) {}
  ~GdiSystemFonts() override {
    for (auto& [handle, font] : fonts_) release(font);
    if (dc_) DeleteDC(dc_);
  }

  int open(const SystemFontRequest& request) override {
    std::lock_guard lock(mutex_);
    if (!dc_ || request.face.empty() || request.pixel_height == 0) return 0;
    if (std::abs(request.pixel_height) > kSystemFontMaxPixels || request.pixel_width < 0 ||
        request.pixel_width > kSystemFontMaxPixels)
      return 0;
    OpenFont font;
    font.request = request;
    font.font = create_font(request, widen(request.face));
    if (!font.font) return 0;
    HGDIOBJ old = SelectObject(dc_, font.font);
    TEXTMETRICW tm{};
    wchar_t face[LF_FACESIZE] = {};
    const bool ok = GetTextMetricsW(dc_, &tm) && GetTextFaceW(dc_, LF_FACESIZE, face) > 0;
    OUTLINETEXTMETRICW otm{};
    otm.otmSize = sizeof otm;
    const bool outline = GetOutlineTextMetricsW(dc_, sizeof otm, &otm) != 0;
    SelectObject(dc_, old);
    if (!ok) {
      DeleteObject(font.font);
      return 0;
    }
    SystemFontMetrics& m = font.metrics;
    m.ascent = int(tm.tmAscent);
    m.descent = int(tm.tmDescent);
    m.height = m.ascent + m.descent;
    m.max_advance = int(tm.tmMaxCharWidth);
    m.underline_position = outline ? std::max(0, -int(otm.otmsUnderscorePosition)) : std::max(1, int(tm.tmDescent) / 2);
    m.underline_thickness = outline ? std::max(1, int(otm.otmsUnderscoreSize)) : 1;
    m.resolved = narrow(face);
    if (tm.tmWeight >= FW_BOLD) m.resolved += " Bold";
    if (tm.tmItalic) m.resolved += " Italic";
    const int handle = ++last_handle_;
    fonts_[handle] = std::move(font);
    return handle;
  }

  void close(int handle) override {
    std::lock_guard lock(mutex_);
    auto it = fonts_.find(handle);
    if (it == fonts_.end()) return;
    release(it->second);
    fonts_.erase(it);
  }

  SystemFontMetrics metrics(int handle) override {
    std::lock_guard lock(mutex_);
    auto it = fonts_.find(handle);
    return it == fonts_.end() ? SystemFontMetrics() : it->second.metrics;
  }

  bool glyph(int handle, char32_t character, SystemGlyph& out) override {
    std::lock_guard lock(mutex_);
    out = SystemGlyph();
    auto it = fonts_.find(handle);
    if (it == fonts_.end() || character > 0xFFFF) return false;
    OpenFont& font = it->second;
    if (render(font.font, character, out, character < 0x20)) return true;
    HFONT face = face_for(font, character);
    return face && face != font.font && render(face, character, out, false);
  }

  bool run(int handle, const std::u32string& text, SystemGlyph& out) override {
    std::unique_lock lock(mutex_);
    out = SystemGlyph();
    auto it = fonts_.find(handle);
    if (it == fonts_.end() || text.empty() || text.size() > 256) return false;
    HFONT font = face_for(it->second, text[0]);
    if (!font) return false;
    HGDIOBJ old = SelectObject(dc_, font);
    TEXTMETRICW tm{};
    std::vector<ShapedGlyph> shaped;
    int advance = 0;
    // The em height: asked for, or what the face's cell height leaves.
    const int pixels = it->second.request.pixel_height;
    const bool shapedOk =
        GetTextMetricsW(dc_, &tm) &&
        DirectWriteShape(dc_, float(pixels < 0 ? -pixels : tm.tmHeight - tm.tmInternalLeading), text, shaped, advance);
    SelectObject(dc_, old);
    if (!shapedOk) {
      lock.unlock();
      return SystemFonts::run(handle, text, out);  // glyph after glyph, as without a shaper
    }
    std::vector<PlacedGlyph> placed;
    for (const ShapedGlyph& s : shaped) {
      PlacedGlyph p;
      p.x = s.x;
      p.y = s.y;
      if (render_code(font, s.index, true, p.glyph)) placed.push_back(std::move(p));
    }
    if (advance > 8 * kSystemFontMaxPixels) return false;
    compose_run(placed, advance, out);
    return true;
  }

  bool bidi_levels(const std::u32string& line, std::vector<uint8_t>& levels) override {
    return DirectWriteLevels(line, levels);
  }

  std::vector<std::string> families() override {
    std::lock_guard lock(mutex_);
    std::set<std::string> names;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    if (dc_) EnumFontFamiliesExW(dc_, &lf, add_family, reinterpret_cast<LPARAM>(&names), 0);
    return {names.begin(), names.end()};
  }

 private:
  // Whether the face has a glyph for the character (the device context's
  // font selected).
  bool has(char32_t character) {
    if (character > 0xFFFF) return false;
    const wchar_t wc = wchar_t(character);
    WORD index = 0xFFFF;
    return GetGlyphIndicesW(dc_, &wc, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 && index != 0xFFFF;
  }

  // The font of `font` (itself or a fallback) that has the character.
  HFONT face_for(OpenFont& font, char32_t character) {
    HGDIOBJ old = SelectObject(dc_, font.font);
    bool found = has(character);
    SelectObject(dc_, old);
    if (found) return font.font;
    for (const wchar_t* face : kFallbackFaces) {
      HFONT fallback = fallback_font(font, face);
      if (!fallback) continue;
      old = SelectObject(dc_, fallback);
      found = has(character);
      SelectObject(dc_, old);
      if (found) return fallback;
    }
    const std::wstring* face = covering_face(character);
    return face ? fallback_font(font, *face) : nullptr;
  }

  HFONT fallback_font(OpenFont& font, const std::wstring& face) {
    HFONT& fallback = font.fallbacks[face];
    if (!fallback) fallback = create_font(font.request, face);
    return fallback;
  }

  // A family of the desktop that has the character, for characters none of
  // the listed faces has (a desktop without them, or Wine's fonts): the
  // characters of every family are read once (GetFontUnicodeRanges).
  const std::wstring* covering_face(char32_t character) {
    if (character > 0xFFFF) return nullptr;
    if (!coverage_read_) read_coverage();
    for (const Coverage& family : coverage_)
      for (const auto& [first, count] : family.ranges)
        if (character >= first && character < first + count) return &family.face;
    return nullptr;
  }

  void read_coverage() {
    coverage_read_ = true;
    std::set<std::wstring> faces;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc_, &lf, add_wide_family, reinterpret_cast<LPARAM>(&faces), 0);
    SystemFontRequest nominal;
    nominal.pixel_height = -16;
    for (const std::wstring& face : faces) {
      if (coverage_.size() >= kCoveredFamiliesMax) break;
      HFONT probe = create_font(nominal, face);
      if (!probe) continue;
      HGDIOBJ old = SelectObject(dc_, probe);
      const DWORD size = GetFontUnicodeRanges(dc_, nullptr);
      Coverage family{face, {}};
      if (size >= sizeof(GLYPHSET)) {
        std::vector<uint8_t> bytes(size);
        auto* set = reinterpret_cast<GLYPHSET*>(bytes.data());
        if (GetFontUnicodeRanges(dc_, set) == size) {
          const size_t fits = (size - offsetof(GLYPHSET, ranges)) / sizeof(WCRANGE);
          for (DWORD i = 0; i < set->cRanges && i < fits; ++i)
            family.ranges.emplace_back(char32_t(set->ranges[i].wcLow), char32_t(set->ranges[i].cGlyphs));
        }
      }
      SelectObject(dc_, old);
      DeleteObject(probe);
      if (!family.ranges.empty()) coverage_.push_back(std::move(family));
    }
  }

  // Renders with the face; false when it has no glyph for the character
  // (unless `any` asks for whatever the face gives).
  bool render(HFONT font, char32_t character, SystemGlyph& out, bool any) {
    HGDIOBJ old = SelectObject(dc_, font);
    const bool present = has(character);
    SelectObject(dc_, old);
    return (present || any) && render_code(font, UINT(character), false, out);
  }

  // Renders a character, or with `index` a glyph of the face by its index.
  bool render_code(HFONT font, UINT code, bool index, SystemGlyph& out) {
    out = SystemGlyph();
    HGDIOBJ old = SelectObject(dc_, font);
    const UINT format = GGO_BITMAP | (index ? GGO_GLYPH_INDEX : 0);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm{};
    bool ok = false;
    const DWORD size = GetGlyphOutlineW(dc_, code, format, &gm, 0, nullptr, &identity);
    if (size != GDI_ERROR) {
      std::vector<uint8_t> bits(size);
      if (size == 0 || GetGlyphOutlineW(dc_, code, format, &gm, size, bits.data(), &identity) != GDI_ERROR) {
        out.advance = gm.gmCellIncX;
        out.left = gm.gmptGlyphOrigin.x;
        out.top = gm.gmptGlyphOrigin.y;
        if (size > 0) {
          out.width = int(gm.gmBlackBoxX);
          out.height = int(gm.gmBlackBoxY);
          const size_t stride = ((size_t(out.width) + 31) / 32) * 4;  // DWORD-aligned rows of bits
          out.mask.assign(size_t(out.width) * out.height, 0);
          for (int y = 0; y < out.height && (y + 1) * stride <= bits.size(); ++y)
            for (int x = 0; x < out.width; ++x)
              out.mask[size_t(y) * out.width + x] = (bits[y * stride + x / 8] >> (7 - x % 8)) & 1;
        }
        ok = true;
      }
    }
    SelectObject(dc_, old);
    return ok;
  }

  static void release(OpenFont& font) {
    if (font.font) DeleteObject(font.font);
    for (auto& [face, fallback] : font.fallbacks)
      if (fallback) DeleteObject(fallback);
    font.font = nullptr;
    font.fallbacks.clear();
  }

  struct Coverage {
    std::wstring face;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // first character, count
  };
  static constexpr size_t kCoveredFamiliesMax = 2000;

  std::mutex mutex_;
  HDC dc_;
  std::vector<Coverage> coverage_;  // sorted by family name
  bool coverage_read_ = false;
  std::map<int, OpenFont> fonts_;
  int last_handle_ = 0;
};

}  // namespace

std::unique_ptr<SystemFonts> make_system_fonts() { return std::make_unique<GdiSystemFonts>(); }

}  // namespace kivo::port::win32
