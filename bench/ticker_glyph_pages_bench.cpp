// Cost of the glyph pages of a text with 3,000 distinct characters beyond
// code page 1252 (Han, "Arial,points=24,bold", outline 2, shadow,
// antialiased): rendering them into one slot's pages, and the memory the
// pages take (counter pageBytes, bounded by kGlyphPagePixelsMax per slot).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "ticker/core/ticker_text.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/code_table.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/glyph_pages.h"
#include "toolkit/port/backend.h"

namespace {

void BM_RenderPagesOf3000Characters(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / ("pages-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(path);
  ResolveFolders(ParseTickerOptions({"-AppDir=" + path.string(), "-FontDir=" + path.string()}));
  kivo::port::use_backend("headless");
  TickerSettings = TickerSettingsRecord{};
  TickerSettings.fontSpec = "Arial,points=24,bold";
  TickerSettings.antialias = 1;
  TickerSettings.outlineWidth = 2;
  TickerSettings.shadowX = 2;
  TickerSettings.shadowY = 2;
  TickerSettings.gdiMode = 0;
  TickerState.line.scrollSuspended = true;
  ForgetCodeTable();
  TickerTextRecord text;
  text.Reserve(3001);
  for (int i = 0; i < 3000; ++i) text.codes[size_t(i)] = uint16_t(CodeForUnicode(0x4E00 + uint32_t(i)));
  text.codes[3000] = kCodeEnd;
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearFonts();
    LoadCurrentFont(TickerSettings.textColor);
    state.ResumeTiming();
    RenderWideGlyphs(text);
    bytes = FontSlots[0].pages.pixels * 4;
  }
  state.counters["pageBytes"] = double(bytes);
  state.counters["pages"] = double(FontSlots[0].pages.pages.size());
  ClearFonts();
  ForgetCodeTable();
  std::filesystem::remove_all(path);
}
BENCHMARK(BM_RenderPagesOf3000Characters)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

