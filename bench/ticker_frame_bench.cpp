// Cost of one frame of the line: DrawFrame of a 1920-pixel line of
// 37-pixel glyphs in memory (headless: the frame goes to the virtual
// screen), and the same shown through the X server (x11, when one answers),
// for the fast method (back buffer presented at the vertical blank) and the
// server method (straight into the window: a frame of plain text is one or
// two copies from the text band, a frame with clock digits one copy per
// glyph). Each reports the window-system requests and the bytes of pixels
// per frame (headless: counted by the virtual desktop; x11: the text band's
// own count of copies and glyph puts, bytes not counted).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "ticker/core/ticker_text.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "ticker/display/text_band.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/display.h"
#include "toolkit/port/headless/control.h"

namespace {

// Opens the line on `backend` with glyphs 37 pixels high; false if it cannot.
bool OpenLine(const char* backend, bool gdi, std::filesystem::path& folder) {
  if (!kivo::port::use_backend(backend)) return false;
  folder = std::filesystem::temp_directory_path() / ("frame-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  ResolveFolders(ParseTickerOptions({"-AppDir=" + folder.string()}));
  TickerSettings = TickerSettingsRecord{};
  SetDefaultSettings(TickerSettings, 1920);
  TickerSettings.lineWidth = 1920;
  TickerSettings.lineY = 1000;
  TickerSettings.gdiMode = gdi;
  TickerSettings.antialias = 1;
  // The size whose glyph pictures are 37 rows high.
  for (int points = 20; points < 40; ++points) {
    TickerSettings.fontSpec = "Arial,points=" + std::to_string(points) + ",bold";
    ClearFonts();
    LoadCurrentFont(TickerSettings.textColor);
    if (TickerSettings.glyphHeight >= 37) break;
  }
  OpenScrollerWin();
  RetracerStop();  // frames are drawn by the benchmark
  TickerText.Reserve(20001);
  const std::string text = "The quick brown fox jumps over the lazy dog. 0123456789 +++ ";
  for (int i = 0; i < 20000; ++i) TickerText.codes[size_t(i)] = uint16_t(text[size_t(i) % text.size()]);
  TickerText.codes[20000] = kCodeEnd;
  TickerState.line.textShown = true;
  TickerState.line.scrollSuspended = false;
  TakeFrameParameters();
  return true;
}

void CloseLine(const std::filesystem::path& folder) {
  CloseScrollerWin();
  ClearFonts();
  std::filesystem::remove_all(folder);
}

// What the virtual desktop counted for the line window so far.
struct Presented {
  long long requests = 0, pixels = 0;
};
Presented PresentedToLine(bool headless) {
  kivo::port::headless::WindowInfo info;
  if (!headless || !kivo::port::headless::control() ||
      !kivo::port::headless::control()->window(LineWindow.window.llwin.handle, info))
    return {};
  return {info.presents, info.presented_pixels};
}

// withClock: a clock on the line (its digits are drawn glyph by glyph).
void Frames(benchmark::State& state, const char* backend, bool gdi, bool withClock = false) {
  std::filesystem::path folder;
  if (!OpenLine(backend, gdi, folder)) {
    state.SkipWithError("backend cannot start here");
    return;
  }
  if (withClock)
    for (int i = 0; i < 20000; i += 50) TickerText.codes[size_t(i)] = kCodeSecondUnits;
  const bool headless = std::string(backend) == "headless";
  const Presented before = PresentedToLine(headless);
  const TextBandFigures band = TextBandFiguresOnFrameThread();
  int p = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawFrame(p));
    p += 2;
  }
  kivo::port::backend().display().flush();
  const Presented after = PresentedToLine(headless);
  const TextBandFigures bandAfter = TextBandFiguresOnFrameThread();
  const double frames = double(std::max<int64_t>(1, state.iterations()));
  const long long puts = bandAfter.puts - band.puts;
  if (headless) {
    state.counters["requests/frame"] = double(after.requests - before.requests + puts) / frames;
    state.counters["bytes/frame"] = 4.0 * double(after.pixels - before.pixels) / frames;
  } else if (gdi) {
    state.counters["bandRequests/frame"] = double(bandAfter.copies - band.copies + puts) / frames;
  }
  state.counters["glyphHeight"] = TickerSettings.glyphHeight;
  CloseLine(folder);
}

void BM_DrawFrameInMemory(benchmark::State& state) { Frames(state, "headless", false); }
void BM_DrawFrameInMemoryDirect(benchmark::State& state) { Frames(state, "headless", true); }
void BM_DrawFrameInMemoryDirectWithClock(benchmark::State& state) { Frames(state, "headless", true, true); }
void BM_DrawFrameShownX11(benchmark::State& state) { Frames(state, "x11", false); }
void BM_DrawFrameShownX11Direct(benchmark::State& state) { Frames(state, "x11", true); }
void BM_DrawFrameShownX11DirectWithClock(benchmark::State& state) { Frames(state, "x11", true, true); }
BENCHMARK(BM_DrawFrameInMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameInMemoryDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameInMemoryDirectWithClock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameShownX11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameShownX11Direct)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameShownX11DirectWithClock)->Unit(benchmark::kMicrosecond);

}  // namespace
