// Fuzzes reading image texts: every record read is written again and reads
// back the same (the writer's form is what the reader understands).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/control/image_texts.h"

namespace {

bool Same(const std::vector<ImageTextRecord>& a, const std::vector<ImageTextRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].text != b[i].text || a[i].picture != b[i].picture) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<ImageTextRecord> records =
      ParseImageTexts(std::string_view(reinterpret_cast<const char*>(data), size));
  if (records.empty()) __builtin_trap();  // the last record is always there
  for (const ImageTextRecord& r : records)
    if (r.text.find('\r') != std::string::npos || r.picture.find_first_of("\r\n\">") != std::string::npos)
      __builtin_trap();
  const std::string written = ImageTextsFileText(records, -1, -1);
  if (!Same(ParseImageTexts(written), records)) __builtin_trap();
  return 0;
}
