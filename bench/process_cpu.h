// CPU time of another process (a display server beside a benchmark).
#pragma once

#include <dirent.h>

#include <cstdint>
#include <fstream>
#include <string>

// Time on the processor of all threads of process `pid` in ns, from the
// scheduler's own count; -1 if the process is unknown.
inline int64_t ProcessThreadsCpuNs(const std::string& pid) {
  if (pid.empty()) return -1;
  const std::string dir = "/proc/" + pid + "/task";
  DIR* tasks = opendir(dir.c_str());
  if (!tasks) return -1;
  int64_t total = 0;
  while (dirent* e = readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream in(dir + "/" + e->d_name + "/schedstat");
    int64_t ns = 0;
    if (in >> ns) total += ns;
  }
  closedir(tasks);
  return total;
}
