#include "ticker/core/marker_files.h"

#include <cstdio>

#include "toolkit/core/files.h"

bool WriteMarker(const std::string& path) { return kvfile_write(".", path.c_str(), 1); }

bool MarkerPresent(const std::string& path) { return kvfile_exists(path.c_str()); }

bool DeleteMarker(const std::string& path) {
  if (!MarkerPresent(path)) return false;
  std::remove(path.c_str());
  return true;
}
