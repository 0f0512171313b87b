// Cost of one font slot of the line: rendering "Arial,points=24,bold" with
// outline 2, a shadow and antialiasing, and loading the same slot from the
// disk cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/glyph_cache.h"
#include "toolkit/port/backend.h"

namespace {

struct CacheFolder {
  CacheFolder() {
    path = std::filesystem::temp_directory_path() / ("glyph-bench-" + std::to_string(std::random_device{}()));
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
  }
  ~CacheFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

void BM_RenderSlot(benchmark::State& state) {
  CacheFolder folder;
  for (auto _ : state) {
    state.PauseTiming();
    ClearFonts();
    std::filesystem::remove_all(folder.path / kGlyphCacheFolder);
    state.ResumeTiming();
    benchmark::DoNotOptimize(LoadCurrentFont(TickerSettings.textColor));
  }
  state.counters["glyphHeight"] = TickerSettings.glyphHeight;
  ClearFonts();
}
BENCHMARK(BM_RenderSlot)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_LoadSlotFromCache(benchmark::State& state) {
  CacheFolder folder;
  LoadCurrentFont(TickerSettings.textColor);
  for (auto _ : state) {
    state.PauseTiming();
    ClearFonts();
    state.ResumeTiming();
    benchmark::DoNotOptimize(LoadCurrentFont(TickerSettings.textColor));
  }
  ClearFonts();
}
BENCHMARK(BM_LoadSlotFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
