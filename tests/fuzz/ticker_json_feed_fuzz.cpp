// Fuzzes the JSON Feed reading: the JSON parse with its depth bound, the RSS
// it is turned into, and the whole conversion of such a download.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ticker/content/feed_convert.h"
#include "ticker/content/json_feed.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("KIVO_BACKEND", "headless", 1);  // character sets come from the port
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string rss, error;
  if (JsonFeedToRss(text, rss, error)) {
    // Every text of the feed is escaped: the RSS holds no tag of the feed's own.
    if (rss.find("<script") != std::string::npos || rss.find("<![CDATA[") != std::string::npos) std::abort();
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  ConvertContext context;
  context.source = "https://fuzz.example/feed.json";
  context.mapCode = [](char32_t c) { return int(128 + c % 128); };
  FeedConversionRecord state;
  ConvertText(text, context, state);
  return 0;
}
