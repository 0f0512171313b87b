#include "ticker/content/local_source_limit.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/services/services.h"

namespace {

struct Refusal {
  uintmax_t size = 0;
  std::filesystem::file_time_type time;
};

// The refused files and what they were like when refused; a few names only
// (the sources of the modes), so the table stays small.
std::map<std::string, Refusal>& Refused() {
  static std::map<std::string, Refusal> refused;
  return refused;
}

}  // namespace

bool LocalSourceFits(const std::string& path, const char* what) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    Refused().erase(path);
    return true;
  }
  const uintmax_t limit = kvhttp_getlimits().max_bytes;
  if (size <= limit) {
    Refused().erase(path);
    return true;
  }
  const Refusal now{size, fs::last_write_time(path, ec)};
  auto known = Refused().find(path);
  if (known == Refused().end() || known->second.size != now.size || known->second.time != now.time) {
    if (known == Refused().end() && Refused().size() >= 16) Refused().clear();
    Refused()[path] = now;
    LogLine("%s refused: %ju bytes, more than %ju", what, size, uintmax_t(limit));
  }
  return false;
}

std::string LocalSourceRefusedStatus(const char* what) {
  const unsigned long long megabytes = (kvhttp_getlimits().max_bytes + (1u << 20) - 1) >> 20;
  return TickerSettings.language == 1
             ? kivo::core::format("%s ist gr\xF6\xDF" "er als %llu MB und wird nicht gelesen; der letzte Text bleibt",
                                  what, megabytes)
             : kivo::core::format("%s is larger than %llu MB and is not read; the last text stays", what,
                                  megabytes);
}
