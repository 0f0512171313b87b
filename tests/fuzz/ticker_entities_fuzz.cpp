// Fuzzes entity decoding: single names and the entity passes over a text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ticker/content/entities.h"
#include "ticker/content/feed_passes.h"
#include "toolkit/core/text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string bytes = DecodeEntity(text.substr(0, kEntityNameMax + 2));
  // Always UTF-8 (plain ASCII or with characters from U+0080 up).
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && !kivo::core::is_utf8_with_high_characters(bytes)) __builtin_trap();
  feed_passes::DecodeEntities(text, true, true);
  feed_passes::DecodeEntities(text, false, false);
  return 0;
}
