// Fuzzes reading the feeds of an OPML document.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ticker/content/feed_opml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int ignored = 0;
  for (const FeedEntry& e : ParseOpml(std::string_view(reinterpret_cast<const char*>(data), size), ignored))
    if (e.text.empty() || e.text.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  return 0;
}
