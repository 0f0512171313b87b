#include "ticker/core/settings.h"

#include <cstdlib>

#include "toolkit/core/sysnames.h"

TickerSettingsRecord TickerSettings;

std::string DefaultNetworkFolder() {
  const char* home = std::getenv("HOME");
  std::string folder = (home && *home) ? home : ".";
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folder += "/vabrel_network";
  ClipSettingsText(folder);
  return folder;
}

void ClipSettingsText(std::string& text) {
  if (text.size() > size_t(kSettingsTextMax)) text.resize(kSettingsTextMax);
}

void SetDefaultSettings(TickerSettingsRecord& s, int screenWidth) {
  s = TickerSettingsRecord{};
  s.lineWidth = screenWidth;
  s.slideX = (screenWidth - 500) / 2;
  s.tickerName = kvusername();
  ClipSettingsText(s.tickerName);
  s.networkFolder = DefaultNetworkFolder();
}
