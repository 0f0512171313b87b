// The ticker's settings table and example style files from arbitrary bytes:
// loaded as the ticker loads them at start and from the settings window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "ticker/core/command_line.h"
#include "ticker/control/example_style.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/control/settings_file.h"
#include "ticker/core/state.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/port/backend.h"

namespace {

std::string g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::random_device random;
  g_folder = (std::filesystem::temp_directory_path() / ("settings_fuzz_" + std::to_string(random()))).string();
  std::filesystem::create_directories(g_folder);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
  });
  setenv("VABREL_DATA_DIR", g_folder.c_str(), 1);
  setenv("XDG_CONFIG_HOME", g_folder.c_str(), 1);
  kivo::port::use_backend("headless");
  ResolveFolders(ParseTickerOptions({"-AppDir=" + g_folder}));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  kvfile_writetext(bytes, SettingsFilePath().c_str());
  LoadSettings();
  kvfile_writetext(bytes, InDataDir(ExampleStyleName(1)).c_str());
  LoadExampleStyle(1);
  std::remove((SettingsFilePath() + kBadSettingsSuffix).c_str());
  std::remove(InAppData("vabrel.log").c_str());
  return 0;
}
