#include "ticker/core/log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "ticker/core/credentials_mask.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/text/text.h"

namespace {

// Set once the failure to write the log was told on standard error; a
// line that goes through again clears it.
bool logFailureReported = false;

std::string NumberedCopy(int number) { return InAppData(std::to_string(number) + kLogFileName); }

}  // namespace

void LogLine(const char* format, ...) {
  if (TickerSettings.dontLog) return;
  va_list args;
  va_start(args, format);
  // A password in an address never reaches the log.
  const std::string text = MaskCredentials(kivo::core::vformat(format, args));
  va_end(args);
  const kivo::core::LocalTime t = kivo::core::local_time_now();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d.%02d.%02d %02d:%02d:%02d ", t.day, t.month, t.year, t.hour, t.minute,
                t.second);
  std::string line = stamp + text + "\r\n";
  if (!UnwritableAppData().empty()) std::fprintf(stderr, "vabrel: %s\n", text.c_str());
  const std::string path = InAppData(kLogFileName);
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "ab");
  bool written = file && std::fwrite(line.data(), 1, line.size(), file) == line.size();
  if (file && std::fclose(file) != 0) written = false;
  if (written) {
    logFailureReported = false;
    return;
  }
  if (logFailureReported) return;
  logFailureReported = true;
  std::fprintf(stderr, "vabrel: cannot write the log %s: %s\n", path.c_str(), std::strerror(errno ? errno : EIO));
}

bool RotateLog() {
  const std::string log = InAppData(kLogFileName);
  if (kvfile_size(log.c_str()) <= kLogRotateBytes) return false;
  for (int number = kLogCopies - 1; number >= 1; --number) {
    const std::string from = NumberedCopy(number);
    if (kvfile_exists(from.c_str())) std::rename(from.c_str(), NumberedCopy(number + 1).c_str());
  }
  std::rename(log.c_str(), NumberedCopy(1).c_str());
  return true;
}
