#include "ticker/core/settings.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/core/services/services.h"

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

void SetDefaultSettings(TickerSettingsRecord& s, int screenWidth, bool secondInstance) {
  s = TickerSettingsRecord{};
  s.gdiMode = DefaultGdiMode();
  if (secondInstance) {
    s.closeAction = 2;
    s.windowOnStart = 0;
    s.autostart = 0;
  }
  s.lineWidth = screenWidth;
  s.slideX = (screenWidth - 500) / 2;
  s.tickerName = kvusername();
  ClipSettingsText(s.tickerName);
  s.networkFolder = DefaultNetworkFolder();
}

// Both methods deliver every frame on an X server (tools/measure-line: about
// 1199 frames of 1195 expected in 20 s, the same longest gaps); drawing
// through the window's ordinary output costs less (about 1.4 % against
// 2.0 % of a core, 260 against 310 context switches a second), so it is
// the default.
int DefaultGdiMode() { return 1; }

namespace {

void Keep(int& value, int low, int high) { value = std::clamp(value, low, high); }

// A colour field: 24 bits, or -1 where "no colour" is allowed.
void KeepColour(int& value, bool noneAllowed) {
  if (noneAllowed && value == -1) return;
  value &= 0xFFFFFF;
}

}  // namespace

void KeepSettingsInRange(TickerSettingsRecord& s) {
  for (int* flag : {&s.antialias, &s.outlineColorFixed, &s.shadowColorFixed, &s.fixTop, &s.fixBottom, &s.gdiMode,
                    &s.dontStopMouse, &s.ignoreMouse, &s.alwaysOnTop, &s.fullScreen, &s.resizeDesktop,
                    &s.overScreensaver, &s.stayOnDesktop, &s.autostart, &s.windowOnStart, &s.start2ndLine,
                    &s.dontLog, &s.checkForUpdates, &s.dividerOn, &s.dividerImage, &s.slideShow, &s.bgImageOn,
                    &s.remoteOn, &s.webfileOn, &s.showDescription, &s.showTitle, &s.updateFast, &s.updateFastOnce,
                    &s.updateFastSpare, &s.customMessages, &s.hour24, &s.checkOn, &s.getQuotes, &s.serverMode,
                    &s.clientMode, &s.nameAndGroups, &s.passwordOn, &s.denyHide,
                    &s.notifyFirstSource})
    *flag = *flag ? 1 : 0;
  for (int* colour : {&s.textColor, &s.textColor2, &s.backgroundColor, &s.backgroundColor2, &s.extraColor1,
                      &s.extraColor2, &s.outlineColor, &s.shadowColor, &s.frameColor, &s.checkColor,
                      &s.quotesColor1, &s.quotesColor2})
    KeepColour(*colour, false);
  KeepColour(s.dividerColor, true);
  KeepColour(s.titleColor, true);

  Keep(s.outlineWidth, 0, 10);
  Keep(s.outlineDarken, -255, 255);
  Keep(s.shadowDarken, -255, 255);
  Keep(s.shadowX, -50, 50);
  Keep(s.shadowY, -50, 50);
  // Positions may lie anywhere on a large desktop, but not beyond it.
  Keep(s.lineX, -30000, 30000);
  Keep(s.lineY, -30000, 30000);
  Keep(s.lineWidth, 0, 30000);
  Keep(s.glyphHeight, 1, 2000);
  Keep(s.yOffset, 0, 3000);
  Keep(s.frameWidth, 0, 100);
  Keep(s.frameStyle, 0, 3);
  Keep(s.displayIndex, 0, 63);
  Keep(s.speed, 0, 20);
  Keep(s.syncLine, -1, 30000);
  Keep(s.hideRunMinutes, 0, 999);
  Keep(s.hidePauseMinutes, 0, 999);
  Keep(s.hideStartHour, 0, 23);
  Keep(s.hideStartMinute, 0, 59);
  Keep(s.startDelay, 0, 120);
  Keep(s.closeAction, 0, 2);
  Keep(s.language, 0, 1);
  Keep(s.dividerImageSize, 5, 100);
  Keep(s.logoMode, 0, 2);
  Keep(s.imageMode, 1, 3);
  Keep(s.slideX, -30000, 30000);
  Keep(s.slideY, -30000, 30000);
  Keep(s.slideWidth, 1, 30000);
  Keep(s.slideHeight, 1, 30000);
  Keep(s.bgImageX, 0, 100);
  Keep(s.bgImageY, 0, 100);
  Keep(s.messageMode, kModeDirectInput, kModeNetwork);
  Keep(s.textModeTab, 0, 99);
  Keep(s.maxNews, 0, 9999);
  Keep(s.checkInterval, 1, 100000);
  Keep(s.quotesInterval, 0, 100000);
  Keep(s.messageExpiry, 0, 999);
  Keep(s.receiverMode, 0, 2);
}
