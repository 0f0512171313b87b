#include "ticker/core/marker_files.h"

#include <cstdio>

#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"

bool WriteMarker(const std::string& path) { return kvfile_write(".", path.c_str(), 1); }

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
