// Fuzzes the feed conversion of a download (every pass, the show-only-once
// check, character codes) with settings taken from the first byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ticker/content/feed_convert.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("KIVO_BACKEND", "headless", 1);  // character sets come from the port
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  ConvertContext context;
  context.source = "https://fuzz.example/feeds/rss.xml";
  context.options.showTitle = flags & 1;
  context.options.showDescription = flags & 2;
  context.options.titleColor = flags & 4 ? 0xFF8000 : -1;
  context.options.maxNews = flags >> 5;
  context.options.updateFastOnce = flags & 8;
  context.mapCode = [](char32_t c) { return int(128 + c % 128); };
  FeedConversionRecord state;
  state.changeSeen = flags & 16 ? 1 : 0;
  ConvertResult r = ConvertText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), context, state);
  // Character codes only: no byte of the result may end a line early except
  // the line ends the conversion writes.
  for (char c : r.currentText)
    if (c == '\0' && r.outcome == ConvertOutcome::kFeed) std::abort();
  return 0;
}
