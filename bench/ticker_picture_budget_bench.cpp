// Memory of the pictures of the largest text the picture table accepts
// pictures for: a text of `n` tags, each naming its own copy of a 16384 x 1
// PNG (130 bytes of file, a 1920-pixel line, glyphs 20 high). Without
// bounds every copy was scaled to 16384 x 20 and kept; now a picture is at
// most four line widths wide and all scaled pictures share the budget
// (kScaledPicturesBytesMax). Counters: the bytes of scaled pictures, the
// pictures shown and left out, and the process's resident memory after the
// load, in MB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "ticker/content/image_loader.h"
#include "ticker/core/image_table.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/port/backend.h"

namespace {

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * 4096 / (1 << 20);
}

void BM_PicturesOfTheLargestText(benchmark::State& state) {
  const int n = int(state.range(0));
  kivo::port::use_backend("headless");
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("picture-budget-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  ResolveFolders(ParseTickerOptions({"-AppDir=" + folder.string(), "-FontDir=" + folder.string()}));
  TickerSettings = TickerSettingsRecord{};
  SetDefaultSettings(TickerSettings, 1920);
  TickerSettings.lineWidth = 1920;
  TickerSettings.glyphHeight = 20;
  TickerSettings.gdiMode = 1;
  {
    kvImage strip("truecolor,xs=16384,ys=1,nostdout");
    strip.clear(0x00FF00);
    kvpxmap_savetofile(&strip, "%s", (folder / "strip.png").c_str());
  }
  long long scaled = 0;
  int shown = 0, leftOut = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ImageTable.clear();
    ImageLoader = ImageLoaderRecord{};
    StartPictureUse();
    for (int i = 0; i < n; ++i) {
      const std::string name = "p" + std::to_string(i) + ".png";
      std::filesystem::copy_file(folder / "strip.png", folder / name, std::filesystem::copy_options::skip_existing);
      ImageIndexFor(name, (folder / "currenttext").string(), TextOrigin::localFile);
    }
    state.ResumeTiming();
    LoadImages(false);
  }
  for (const auto& e : ImageTable) {
    if (!e || !e->loaded) continue;
    if (PictureReady(e.get())) {
      ++shown;
      scaled += 4ll * e->picture.width() * e->picture.height();
    } else {
      ++leftOut;
    }
  }
  state.counters["scaled_MB"] = double(scaled) / (1 << 20);
  state.counters["budget_MB"] = double(kScaledPicturesBytesMax) / (1 << 20);
  state.counters["shown"] = shown;
  state.counters["left_out"] = leftOut;
  state.counters["resident_MB"] = ResidentMegabytes();
  ImageTable.clear();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PicturesOfTheLargestText)->Arg(120)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
