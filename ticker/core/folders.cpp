#include "ticker/core/folders.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ticker/core/command_line.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/system_info.h"

namespace {

// The folder name below the user's configuration folder. File names are
// case-sensitive here, so the companions use this same spelling.
constexpr const char* kAppFolderName = "Vabrel";
// Where an installed program finds its shipped files, relative to BinDir.
constexpr const char* kInstalledDataDir = "/../share/vabrel";
constexpr const char* kBuildTreeDataDir = "/data";
// Names another folder of shipped files (a relocated installation, tests).
constexpr const char* kDataDirVariable = "VABREL_DATA_DIR";

struct Folders {
  bool resolved = false;
  std::string bin, appData, font, appData2, data;
  std::string unwritable;
  int unwritableError = 0;
};

// Written and removed to learn whether the folder takes new files.
constexpr const char* kWriteTestFile = ".vabrel_write_test";
// What the temporary folder takes over from the folder that cannot be
// written, so that the run shows the user's headlines in the user's look.
constexpr const char* kCarriedFiles[] = {"vabrel_settings.dbf", "feeds.txt", "msg.txt", "imagetext"};

Folders& folders() {
  static Folders f;
  return f;
}

const Folders& resolved() {
  if (!folders().resolved) ResolveFolders(TickerCommandLine());
  return folders();
}

// Forward slashes, no trailing slash, absolute.
std::string CleanFolder(std::string path) {
  kvslashes(path);
  std::error_code ignored;
  if (!path.empty() && path[0] != '/') path = std::filesystem::absolute(path, ignored).string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool MakeFolder(const std::string& path) { return !path.empty() && kvmkdir(path.c_str()); }

// 0 when the folder exists and takes a new file, else the error number.
int FolderWriteError(const std::string& path) {
  if (!MakeFolder(path)) return kvdir_exists(path.c_str()) ? EACCES : ENOTDIR;
  const std::string probe = path + "/" + kWriteTestFile;
  if (!kvfile_write("x", probe.c_str(), 1)) return kvfile_last_error();
  std::remove(probe.c_str());
  return 0;
}

// A folder below the system's temporary folder named after the user and
// the folder it stands in for.
std::string TemporaryStandIn(const std::string& folder) {
  kivo::port::SystemInfo& system = kivo::port::backend().system_info();
  uint32_t hash = 2166136261u;
  for (unsigned char c : folder) hash = (hash ^ c) * 16777619u;
  std::string user;
  for (char c : system.user_name())
    user += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%08x", unsigned(hash));
  return CleanFolder(system.temp_dir()) + "/vabrel-" + user.substr(0, 32) + suffix;
}

std::string Normalised(const std::string& path) {
  std::error_code ignored;
  std::string canonical = std::filesystem::weakly_canonical(path, ignored).string();
  return canonical.empty() ? path : canonical;
}

std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  path += '/';
  path += name;
  return path;
}

}  // namespace

std::string DefaultAppDataFolder() {
  return CleanFolder(kivo::port::backend().system_info().user_config_dir()) + "/" + kAppFolderName;
}

void ResolveFolders(const TickerOptions& options) {
  Folders f;
  f.bin = CleanFolder(kvgetprogdir());
  if (f.bin.empty()) f.bin = CleanFolder(".");

  const std::string userFolder = DefaultAppDataFolder();
  if (options.localDir) {
    f.appData = f.bin + "/settings";
  } else if (options.hasAppDir && !options.appDir.empty()) {
    f.appData = CleanFolder(options.appDir);
  } else {
    f.appData = userFolder;
  }
  if (const int error = FolderWriteError(f.appData)) {
    f.unwritable = f.appData;
    f.unwritableError = error;
    f.appData = TemporaryStandIn(f.unwritable);
    MakeFolder(f.appData);
    for (const char* name : kCarriedFiles) {
      const std::string from = Join(f.unwritable, name), to = Join(f.appData, name);
      if (!kvfile_exists(to.c_str()) && kvfile_exists(from.c_str())) kvfile_copy(from.c_str(), to.c_str());
    }
  }

  f.font = options.hasFontDir && !options.fontDir.empty() ? CleanFolder(options.fontDir) : f.appData;
  f.appData2 = MakeFolder(userFolder) ? userFolder : f.bin;

  const char* dataOverride = std::getenv(kDataDirVariable);
  if (dataOverride && *dataOverride) {
    f.data = CleanFolder(dataOverride);
  } else if (kvdir_exists((f.bin + kInstalledDataDir).c_str())) {
    f.data = Normalised(f.bin + kInstalledDataDir);
  } else if (kvdir_exists((f.bin + kBuildTreeDataDir).c_str())) {
    f.data = f.bin + kBuildTreeDataDir;
  } else {
    f.data = f.bin;
  }
  f.resolved = true;
  folders() = f;
}

const std::string& BinDir() { return resolved().bin; }
const std::string& AppData() { return resolved().appData; }
const std::string& FontDir() { return resolved().font; }
const std::string& AppData2() { return resolved().appData2; }
const std::string& DataDir() { return resolved().data; }
const std::string& UnwritableAppData() { return resolved().unwritable; }
int UnwritableAppDataError() { return resolved().unwritableError; }

std::string InAppData(std::string_view name) { return Join(AppData(), name); }
std::string InFontDir(std::string_view name) { return Join(FontDir(), name); }
std::string InBinDir(std::string_view name) { return Join(BinDir(), name); }
std::string InDataDir(std::string_view name) { return Join(DataDir(), name); }
std::string TickerProgramPath() { return InBinDir(kTickerProgramName); }
