// The content pieces' speed targets: converting a 1 MB RSS 2.0 feed of 500
// items into "currenttext" (files included), and assembling a "currenttext"
// of 100000 positions into the TickerText.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ticker/content/feed_convert.h"
#include "ticker/content/text_assembly.h"
#include "toolkit/core/environment/environment.h"

namespace {

// 500 items of about 2 KB: a headline with entities, a link with a query,
// an HTML description escaped as real feeds do.
std::string Feed() {
  std::string feed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>Bench News</title>\n";
  for (int i = 0; i < 500; ++i) {
    feed += "<item><title>Headline " + std::to_string(i) + ": Gr&#252;&#223;e &amp; more \xE2\x80\x9Cquoted\xE2\x80\x9D</title>\n";
    feed += "<link>https://bench.example.org/news/" + std::to_string(i) + "?a=1&amp;b=2</link>\n";
    feed += "<guid isPermaLink=\"false\">id-" + std::to_string(i) + "</guid><pubDate>Mon, 07 Oct 2024 10:00:00 GMT</pubDate>\n";
    feed += "<description>";
    while (feed.size() < size_t(i + 1) * 2090)
      feed += "&lt;p&gt;Some paragraph text of the article, with &lt;a href=\"https://x.example/\"&gt;a link&lt;/a&gt;"
              " and an &amp;nbsp; or two.&lt;/p&gt;\n";
    feed += "</description></item>\n";
  }
  return feed + "</channel></rss>\n";
}

void BM_ConvertOneMegabyteFeed(benchmark::State& state) {
  setenv("KIVO_BACKEND", "headless", 1);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vabrel_bench_convert";
  std::filesystem::create_directories(folder);
  const std::string feed = Feed();
  kvfile_writetext(feed, (folder / "rss4").c_str());
  ConvertContext context;
  context.source = "https://bench.example.org/rss";
  context.mapCode = [](char32_t c) { return int(128 + c % 128); };
  int entries = 0;
  for (auto _ : state) {
    FeedConversionRecord conversion;
    entries = ConvertDownloadIn(folder.string(), context, conversion).entries;
  }
  state.counters["bytes"] = double(feed.size());
  state.counters["items"] = entries;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ConvertOneMegabyteFeed)->Unit(benchmark::kMillisecond);

void BM_AssembleHundredThousandPositions(benchmark::State& state) {
  // Each line shows 75 characters and the divider 9: lines until about
  // 100000 positions.
  std::string text;
  for (int line = 0; line * 84 < 100000; ++line)
    text += "<a href=\"https://bench.example.org/" + std::to_string(line) +
            "\">Headline with <b>bold</b> words and \xE4\xF6\xFC: a description that runs on for a while</a>\n";
  AssemblyContext context;
  context.lineWidth = 1920;
  context.blankWidth = 8;
  context.dividerOn = true;
  context.dividerMarkup = DividerMarkup("   +++   ", 0xFF0000, false);
  context.colourIndexFor = [](int rgb) { return rgb == 0x800000 ? 1 : 2; };
  context.imageIndexFor = [](const std::string&) { return 0; };
  TickerTextRecord ticker;
  LinkTableRecord links;
  int positions = 0;
  for (auto _ : state) positions = AssembleText(text, context, ticker, links);
  state.counters["positions"] = positions;
}
BENCHMARK(BM_AssembleHundredThousandPositions)->Unit(benchmark::kMillisecond);

}  // namespace
