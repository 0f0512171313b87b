#include "toolkit/port/win32/direct_write.h"

#include <dwrite.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace kivo::port::win32 {
namespace {

constexpr size_t kLineUnitsMax = 1 << 20;  // UTF-16 units of one analysed line
constexpr size_t kRunUnitsMax = 512;       // of one shaped run

using CreateFactory = HRESULT(WINAPI*)(DWRITE_FACTORY_TYPE, REFIID, IUnknown**);

struct Writer {
  IDWriteFactory* factory = nullptr;
  IDWriteTextAnalyzer* analyzer = nullptr;
  IDWriteGdiInterop* interop = nullptr;
};

std::mutex g_mutex;  // the analyser is used by one call at a time

// Loaded once and kept for the life of the process; null without DirectWrite.
Writer* Load() {
  static Writer* writer = []() -> Writer* {
    HMODULE module = LoadLibraryW(L"dwrite.dll");
    FARPROC entry = module ? GetProcAddress(module, "DWriteCreateFactory") : nullptr;
    Writer w;
    bool ok = entry != nullptr;
    if (ok) {
      auto create = reinterpret_cast<CreateFactory>(reinterpret_cast<void*>(entry));
      ok = SUCCEEDED(create(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                            reinterpret_cast<IUnknown**>(&w.factory)));
    }
    ok = ok && SUCCEEDED(w.factory->CreateTextAnalyzer(&w.analyzer));
    ok = ok && SUCCEEDED(w.factory->GetGdiInterop(&w.interop));
    if (ok) return new Writer(w);
    if (w.interop) w.interop->Release();
    if (w.analyzer) w.analyzer->Release();
    if (w.factory) w.factory->Release();
    std::fprintf(stderr, "kivo: DirectWrite is not available: right-to-left text keeps its reading order and "
                         "no run is shaped\n");
    return nullptr;
  }();
  return writer;
}

// The text in UTF-16 and, for each unit, the index of its character.
struct Units {
  std::wstring text;
  std::vector<uint32_t> character;
};

Units ToUnits(const std::u32string& in) {
  Units out;
  out.text.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t c = in[i];
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c >= 0x10000) {
      out.text.push_back(wchar_t(0xD800 + ((c - 0x10000) >> 10)));
      out.text.push_back(wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
      out.character.push_back(uint32_t(i));
    } else {
      out.text.push_back(wchar_t(c));
    }
    out.character.push_back(uint32_t(i));
  }
  return out;
}

// The analyser reads the text from here; a paragraph of left-to-right base.
class Source final : public IDWriteTextAnalysisSource {
 public:
  explicit Source(const std::wstring& text) : text_(text) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id == __uuidof(IUnknown) || id == __uuidof(IDWriteTextAnalysisSource)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }  // lives on the caller's stack
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTextAtPosition(UINT32 position, const WCHAR** text, UINT32* length) override {
    *text = position < text_.size() ? text_.data() + position : nullptr;
    *length = position < text_.size() ? UINT32(text_.size() - position) : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTextBeforePosition(UINT32 position, const WCHAR** text, UINT32* length) override {
    const bool inside = position > 0 && position <= text_.size();
    *text = inside ? text_.data() : nullptr;
    *length = inside ? position : 0;
    return S_OK;
  }
  DWRITE_READING_DIRECTION STDMETHODCALLTYPE GetParagraphReadingDirection() override {
    return DWRITE_READING_DIRECTION_LEFT_TO_RIGHT;
  }
  HRESULT STDMETHODCALLTYPE GetLocaleName(UINT32 position, UINT32* length, const WCHAR** locale) override {
    *length = position < text_.size() ? UINT32(text_.size() - position) : 0;
    *locale = L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetNumberSubstitution(UINT32 position, UINT32* length,
                                                  IDWriteNumberSubstitution** substitution) override {
    *length = position < text_.size() ? UINT32(text_.size() - position) : 0;
    *substitution = nullptr;
    return S_OK;
  }

 private:
  const std::wstring& text_;
};

// Collects what the analyser finds: script segments and bidi levels.
class Sink final : public IDWriteTextAnalysisSink {
 public:
  struct Segment {
    UINT32 position = 0, length = 0;
    DWRITE_SCRIPT_ANALYSIS script{};
  };
  explicit Sink(size_t units) : levels(units, 0) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id == __uuidof(IUnknown) || id == __uuidof(IDWriteTextAnalysisSink)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SetScriptAnalysis(UINT32 position, UINT32 length,
                                              const DWRITE_SCRIPT_ANALYSIS* script) override {
    if (position < levels.size() && length > 0) segments.push_back({position, UINT32(std::min<size_t>(length, levels.size() - position)), *script});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetLineBreakpoints(UINT32, UINT32, const DWRITE_LINE_BREAKPOINT*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetBidiLevel(UINT32 position, UINT32 length, UINT8, UINT8 resolved) override {
    for (size_t i = position; i < size_t(position) + length && i < levels.size(); ++i) levels[i] = resolved;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetNumberSubstitution(UINT32, UINT32, IDWriteNumberSubstitution*) override {
    return S_OK;
  }
  std::vector<uint8_t> levels;
  std::vector<Segment> segments;
};

// A glyph in logical order with what the placement gave it.
struct Placed {
  uint16_t index = 0;
  float advance = 0;
  DWRITE_GLYPH_OFFSET offset{};
};

bool ShapeSegment(Writer& w, IDWriteFontFace* face, float em, const Units& units, const Sink::Segment& segment,
                  bool rtl, std::vector<Placed>& out) {
  const WCHAR* text = units.text.data() + segment.position;
  const UINT32 length = segment.length;
  std::vector<UINT16> clusters(length);
  std::vector<DWRITE_SHAPING_TEXT_PROPERTIES> text_props(length);
  UINT32 capacity = length * 3 / 2 + 16, count = 0;
  std::vector<UINT16> indices;
  std::vector<DWRITE_SHAPING_GLYPH_PROPERTIES> glyph_props;
  HRESULT result = E_NOT_SUFFICIENT_BUFFER;
  for (int attempt = 0; attempt < 3 && result == E_NOT_SUFFICIENT_BUFFER; ++attempt, capacity *= 2) {
    indices.assign(capacity, 0);
    glyph_props.assign(capacity, {});
    result = w.analyzer->GetGlyphs(text, length, face, FALSE, rtl, &segment.script, nullptr, nullptr, nullptr,
                                   nullptr, 0, capacity, clusters.data(), text_props.data(), indices.data(),
                                   glyph_props.data(), &count);
  }
  if (FAILED(result) || count == 0) return false;
  std::vector<FLOAT> advances(count);
  std::vector<DWRITE_GLYPH_OFFSET> offsets(count);
  // The advances GDI gives the same glyphs at this size (the glyphs are
  // GDI's), or the face's own where the analyser cannot say.
  if (FAILED(w.analyzer->GetGdiCompatibleGlyphPlacements(
          text, clusters.data(), text_props.data(), length, indices.data(), glyph_props.data(), count, face, em, 1.0f,
          nullptr, FALSE, FALSE, rtl, &segment.script, nullptr, nullptr, nullptr, 0, advances.data(),
          offsets.data())) &&
      FAILED(w.analyzer->GetGlyphPlacements(text, clusters.data(), text_props.data(), length, indices.data(),
                                            glyph_props.data(), count, face, em, FALSE, rtl, &segment.script,
                                            nullptr, nullptr, nullptr, 0, advances.data(), offsets.data())))
    return false;
  for (UINT32 i = 0; i < count; ++i) out.push_back({indices[i], advances[i], offsets[i]});
  return true;
}

// The level of every unit of the line that stands under a directional
// override (LRO, RLO), -1 for the others, following the line's embeddings,
// overrides and isolates with their depth limit.
std::vector<int> OverrideLevels(const std::wstring& text) {
  constexpr int kDepthMax = 125;
  struct Entry {
    int level;
    bool override, isolate;
  };
  std::vector<Entry> stack{{0, false, false}};
  int overflowIsolates = 0, overflowEmbeddings = 0;
  std::vector<int> out(text.size(), -1);
  auto take = [&](size_t i) { out[i] = stack.back().override ? stack.back().level : -1; };
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    const int level = stack.back().level;
    if (c >= 0x202A && c <= 0x202E && c != 0x202C) {  // LRE, RLE, LRO, RLO
      const bool rtl = c == 0x202B || c == 0x202E;
      const int next = rtl ? (level + 1) | 1 : (level + 2) & ~1;
      if (next <= kDepthMax && overflowIsolates == 0 && overflowEmbeddings == 0)
        stack.push_back({next, c == 0x202D || c == 0x202E, false});
      else if (overflowIsolates == 0)
        ++overflowEmbeddings;
    } else if (c == 0x202C) {  // PDF
      if (overflowIsolates > 0) continue;
      if (overflowEmbeddings > 0)
        --overflowEmbeddings;
      else if (stack.size() > 1 && !stack.back().isolate)
        stack.pop_back();
    } else if (c >= 0x2066 && c <= 0x2068) {  // LRI, RLI, FSI
      take(i);
      const int next = c == 0x2066 ? (level + 2) & ~1 : (level + 1) | 1;  // an FSI's depth counts alike
      if (next <= kDepthMax && overflowIsolates == 0 && overflowEmbeddings == 0)
        stack.push_back({next, false, true});
      else
        ++overflowIsolates;
    } else if (c == 0x2069) {  // PDI
      if (overflowIsolates > 0) {
        --overflowIsolates;
      } else if (std::any_of(stack.begin() + 1, stack.end(), [](const Entry& e) { return e.isolate; })) {
        overflowEmbeddings = 0;
        while (!stack.back().isolate) stack.pop_back();
        stack.pop_back();
      }
      take(i);
    } else {
      take(i);
    }
  }
  return out;
}

}  // namespace

bool DirectWriteLevels(const std::u32string& line, std::vector<uint8_t>& levels) {
  levels.clear();
  Writer* w = Load();
  if (!w || line.empty()) return false;
  const Units units = ToUnits(line);
  if (units.text.size() > kLineUnitsMax) return false;
  std::lock_guard lock(g_mutex);
  Source source(units.text);
  Sink sink(units.text.size());
  if (FAILED(w->analyzer->AnalyzeBidi(&source, 0, UINT32(units.text.size()), &sink))) return false;
  // Under an override every character takes the override's direction, so
  // its level is the override's own; some analysers (Wine's) resolve such
  // characters by their own types instead.
  const std::vector<int> overrides = OverrideLevels(units.text);
  levels.assign(line.size(), 0);
  for (size_t u = 0; u < units.text.size(); ++u)
    levels[units.character[u]] = overrides[u] >= 0 ? uint8_t(overrides[u]) : sink.levels[u];
  return true;
}

bool DirectWriteShape(HDC dc, float em_pixels, const std::u32string& text, std::vector<ShapedGlyph>& glyphs,
                      int& advance) {
  glyphs.clear();
  advance = 0;
  Writer* w = Load();
  if (!w || text.empty() || !(em_pixels > 0)) return false;
  const Units units = ToUnits(text);
  if (units.text.size() > kRunUnitsMax) return false;
  std::lock_guard lock(g_mutex);
  IDWriteFontFace* face = nullptr;
  if (FAILED(w->interop->CreateFontFaceFromHdc(dc, &face)) || !face) return false;
  Source source(units.text);
  Sink sink(units.text.size());
  bool ok = SUCCEEDED(w->analyzer->AnalyzeScript(&source, 0, UINT32(units.text.size()), &sink)) &&
            SUCCEEDED(w->analyzer->AnalyzeBidi(&source, 0, UINT32(units.text.size()), &sink));
  // A run is one word of one direction: its first character tells which.
  const bool rtl = (sink.levels[0] & 1) != 0;
  std::sort(sink.segments.begin(), sink.segments.end(),
            [](const Sink::Segment& a, const Sink::Segment& b) { return a.position < b.position; });
  std::vector<Placed> placed;
  for (const Sink::Segment& segment : sink.segments)
    ok = ok && ShapeSegment(*w, face, em_pixels, units, segment, rtl, placed);
  face->Release();
  if (!ok || placed.empty()) return false;
  // Logical order to drawing positions: a right-to-left run starts at its
  // right edge and its pen moves left, offsets along the advance likewise.
  float total = 0;
  for (const Placed& p : placed) total += p.advance;
  float pen = rtl ? total : 0;
  for (const Placed& p : placed) {
    float x = 0;
    if (rtl) {
      pen -= p.advance;
      x = pen - p.offset.advanceOffset;
    } else {
      x = pen + p.offset.advanceOffset;
      pen += p.advance;
    }
    glyphs.push_back({p.index, int(std::lround(x)), int(std::lround(p.offset.ascenderOffset))});
  }
  advance = int(std::lround(total));
  return true;
}

}  // namespace kivo::port::win32
