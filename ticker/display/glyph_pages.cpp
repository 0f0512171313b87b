#include "ticker/display/glyph_pages.h"

#include <algorithm>
#include <set>
#include <string>

#include "ticker/core/character_codes.h"
#include "ticker/core/code_table.h"
#include "ticker/core/log.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/glyph_render.h"
#include "toolkit/core/font/font.h"

namespace {

// Scripts already named in a "no font" line in this run.
std::set<std::string> missingScriptsLogged;

// An open box as wide as half the font's height: what a character no face
// has looks like.
void BoxInk(int height, int thickness, std::vector<uint8_t>& bitmap, int& width) {
  width = std::max(4, height / 2);
  bitmap.assign(size_t(width) * size_t(height), 0);
  const int top = height / 5, bottom = height - height / 6, left = 1, right = width - 2;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (y < top + thickness || y >= bottom - thickness || x < left + thickness || x > right - thickness)
        bitmap[size_t(y) * size_t(width) + size_t(x)] = 1;
}

// A truecolor page being filled, then handed to the slot.
struct PageInProgress {
  kvpxmap page{};
  int x = 0;
  bool open = false;
};

bool FinishPage(PageInProgress& work, FontSlot& slot) {
  if (!work.open) return true;
  work.open = false;
  if (!ToGlyphDrawingFormat(work.page, slot.style.gdi)) {
    kvpxmap_free(&work.page);
    return false;
  }
  slot.pages.pixels += size_t(work.page.width) * size_t(work.page.height);
  slot.pages.pages.push_back(work.page);
  work.page = kvpxmap{};
  return true;
}

void RenderSlot(FontSlot& slot, const std::vector<int>& codes) {
  GlyphPages& pages = slot.pages;
  if (pages.pixels > kGlyphPagePixelsMax) {
    LogLine("glyph pages of colour %06X started afresh", unsigned(slot.colour));
    FreeGlyphPages(pages);
  }
  pages.places.resize(kWideCodes);
  std::vector<int> missing;
  for (int code : codes) {
    // Joiners, direction marks, embeddings and isolates have no glyph: no
    // place, so they take no room and draw nothing.
    if (RunOfCode(code).empty() && IsFormatCharacter(char32_t(UnicodeOfCode(code)))) continue;
    const GlyphPlace* place = PlaceOf(pages, code);
    if (!place || place->serial != WideCodeSerial(code)) missing.push_back(code);
  }
  if (missing.empty()) return;
  const int font = CreateGlyphFont(slot.style);
  if (!font) return;
  const int height = slot.strips[0].height;
  const int fontHeight = kvfont_height(font);
  GlyphPicture picture, half;
  PageInProgress work;
  std::vector<uint8_t> bitmap;
  for (int code : missing) {
    const uint32_t character = UnicodeOfCode(code);
    const std::u32string& run = RunOfCode(code);
    int width = 0;
    const bool found = run.empty() ? kvfont_systemglyph(font, char32_t(character), bitmap, &width)
                                   : kvfont_systemrun(font, run, bitmap, &width);
    if (!found) {
      BoxInk(fontHeight, slot.style.antialias ? 2 : 1, bitmap, width);
      const char* script = ScriptNameOf(character);
      if (missingScriptsLogged.insert(script).second)
        LogLine("no font on this system has the %s characters (U+%04X): shown as boxes", script, unsigned(character));
    }
    GlyphInk ink{bitmap.data(), width, fontHeight, width};
    RenderGlyphPicture(slot.style, ink, fontHeight, picture, half);
    const GlyphPicture& shown = slot.style.antialias ? half : picture;
    if (work.open && work.x + shown.width > work.page.width && !FinishPage(work, slot)) break;
    if (!work.open) {
      if (!NewGlyphStrip(work.page, std::max(kGlyphPageWidth, shown.width), std::max(height, 1), slot.style)) {
        LogLine("Not enough ressources for the glyph pages");
        break;
      }
      work.open = true;
      work.x = 0;
    }
    CopyGlyphPicture(work.page, shown, work.x);
    pages.places[size_t(code - kCodeWideFirst)] =
        GlyphPlace{int(pages.pages.size()), work.x, shown.width, WideCodeSerial(code)};
    work.x += shown.width;
  }
  FinishPage(work, slot);
  // Places in a page that could not be finished point nowhere.
  for (GlyphPlace& p : pages.places)
    if (p.page >= int(pages.pages.size())) p = GlyphPlace{};
  kvfont_systemglyph_close();
  kvfont_unload(font);
}

}  // namespace

void FreeGlyphPages(GlyphPages& pages) {
  for (kvpxmap& page : pages.pages) kvpxmap_free(&page);
  pages = GlyphPages{};
}

void FreeAllGlyphPages() {
  for (FontSlot& slot : FontSlots) FreeGlyphPages(slot.pages);
}

void RenderWideGlyphs(const TickerTextRecord& text) {
  std::vector<std::vector<bool>> wanted(kFontSlots);
  for (int p = 0; p < text.Capacity() && text.codes[size_t(p)] != kCodeEnd; ++p) {
    const int code = text.codes[size_t(p)];
    if (!IsWideCode(code)) continue;
    int slot = text.colour[size_t(p)];
    if (slot >= kFontSlots || !FontSlots[slot].loaded) slot = 0;
    std::vector<bool>& w = wanted[size_t(slot)];
    if (w.empty()) w.resize(kWideCodes);
    w[size_t(code - kCodeWideFirst)] = true;
  }
  for (int s = 0; s < kFontSlots; ++s) {
    if (wanted[size_t(s)].empty() || !FontSlots[s].loaded) continue;
    std::vector<int> codes;
    for (int i = 0; i < kWideCodes; ++i)
      if (wanted[size_t(s)][size_t(i)]) codes.push_back(kCodeWideFirst + i);
    RenderSlot(FontSlots[s], codes);
  }
}

const char* ScriptNameOf(uint32_t c) {
  struct Range {
    uint32_t first, last;
    const char* name;
  };
  static constexpr Range kRanges[] = {
      {0x0370, 0x03FF, "Greek"},      {0x0400, 0x052F, "Cyrillic"},   {0x0530, 0x058F, "Armenian"},
      {0x0590, 0x05FF, "Hebrew"},     {0x0600, 0x06FF, "Arabic"},     {0x0700, 0x074F, "Syriac"},
      {0x0750, 0x077F, "Arabic"},     {0x0780, 0x07BF, "Thaana"},     {0x08A0, 0x08FF, "Arabic"},
      {0x0900, 0x097F, "Devanagari"}, {0x0980, 0x09FF, "Bengali"},    {0x0A00, 0x0A7F, "Gurmukhi"},
      {0x0A80, 0x0AFF, "Gujarati"},   {0x0B00, 0x0B7F, "Oriya"},      {0x0B80, 0x0BFF, "Tamil"},
      {0x0C00, 0x0C7F, "Telugu"},     {0x0C80, 0x0CFF, "Kannada"},    {0x0D00, 0x0D7F, "Malayalam"},
      {0x0D80, 0x0DFF, "Sinhala"},    {0x0E00, 0x0E7F, "Thai"},       {0x0E80, 0x0EFF, "Lao"},
      {0x0F00, 0x0FFF, "Tibetan"},    {0x1000, 0x109F, "Myanmar"},    {0x10A0, 0x10FF, "Georgian"},
      {0x1100, 0x11FF, "Hangul"},     {0x1200, 0x139F, "Ethiopic"},   {0x1780, 0x17FF, "Khmer"},
      {0x2E80, 0x2FDF, "Han"},        {0x3000, 0x303F, "CJK punctuation"}, {0x3040, 0x309F, "Hiragana"},
      {0x30A0, 0x30FF, "Katakana"},   {0x3100, 0x312F, "Bopomofo"},   {0x3130, 0x318F, "Hangul"},
      {0x3400, 0x4DBF, "Han"},        {0x4E00, 0x9FFF, "Han"},        {0xAC00, 0xD7AF, "Hangul"},
      {0xF900, 0xFAFF, "Han"},        {0xFB1D, 0xFB4F, "Hebrew"},     {0xFB50, 0xFDFF, "Arabic"},
      {0xFE70, 0xFEFF, "Arabic"},     {0xFF00, 0xFFEF, "Fullwidth"},  {0x1F000, 0x1FAFF, "Emoji"},
      {0x20000, 0x3134F, "Han"},
  };
  for (const Range& r : kRanges)
    if (c >= r.first && c <= r.last) return r.name;
  return "other";
}
