#include "ticker/core/marker_files.h"

#include <cstdio>

#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/system_info.h"

namespace {

// A process id in decimal; anything longer is not one.
constexpr size_t kMaxRunningMarkerBytes = 16;

}  // namespace

bool WriteMarker(const std::string& path) { return kvfile_write(".", path.c_str(), 1); }

bool WriteRunningMarker(const std::string& path) {
  const std::string id = std::to_string(kivo::port::backend().system_info().process_id());
  return kvfile_writetext(id, path.c_str());
}

bool RunningMarkerStale(const std::string& path) {
  std::string text;
  if (!kvfile_read_regular(text, path.c_str(), kMaxRunningMarkerBytes)) return false;
  long id = 0;
  size_t digits = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || ++digits > 9) return false;
    id = id * 10 + (c - '0');
  }
  if (digits == 0) return false;
  kivo::port::SystemInfo& system = kivo::port::backend().system_info();
  return id == system.process_id() || !system.process_running(id);
}

bool MarkerPresent(const std::string& path) { return kvfile_exists(path.c_str()); }

bool DeleteMarker(const std::string& path) {
  if (!MarkerPresent(path)) return false;
  std::remove(path.c_str());
  return true;
}

void SendMarkerCommand(const char* marker) {
  ResolveFolders(TickerCommandLine());
  const std::string path = InAppData(marker);
  WriteMarker(path);
  kvwait(kCommandMarkerSeconds);
  DeleteMarker(path);
}
