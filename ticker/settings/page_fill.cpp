#include "ticker/settings/page_fill.h"

#include "ticker/settings/rules_page.h"

#include <cstdlib>

#include "ticker/core/settings.h"
#include "ticker/display/retracer.h"
#include "ticker/control/line_effects.h"
#include "ticker/settings/settings_window.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/controls.h"

namespace {

constexpr int kFontBoxWidth = 300;
constexpr int kFontBoxHeight = 25;

int Percent(int value, int whole) { return whole > 0 ? int(int64_t(value) * 100 / whole) : 0; }

void FillSizePosition(kvGUIScript& p, const TickerSettingsRecord& s) {
  const int w = LineScreenWidth(), h = LineScreenHeight();
  p.setValue("udWidth", s.lineWidth);
  p.setValue("slWidth", Percent(s.lineWidth, w));
  p.setValue("udX", s.lineX);
  p.setValue("slX", Percent(s.lineX, w));
  p.setValue("udY", s.lineY);
  p.setValue("slY", Percent(s.lineY, h));
  p.setValue("udYOffset", s.yOffset);
  p.setValue("slHeight", Percent(s.yOffset, h / 2));
  p.setValue("cbAlwaysOnTop", s.alwaysOnTop);
  p.setValue("cbOnDesktop", s.stayOnDesktop);
  p.setValue("cbResizeDesktop", s.resizeDesktop);
  p.setValue("cbOverScreensaver", s.overScreensaver);
  p.setValue("btFixTop", s.fixTop);
  p.setValue("btFixBottom", s.fixBottom);
}

void FillFontColour(kvGUIScript& p, const TickerSettingsRecord& s) {
  // The description of the current font at the saved point.
  const int x = p.getValue("xFont"), y = p.getValue("yFont");
  kvWindow& win = *SettingsWindow.window;
  win.fillrect(x, y, kFontBoxWidth, kFontBoxHeight, 0xFFFFFF);
  if (kvpxmap* page = win.standardView().page())
    kvfont_drawtext(page, kvfont_findalias("arial16"), x, y, 0x000000, false, false, -1, kFontBoxWidth, -1,
                    kivo::core::utf8_to_cp1252(FontDescription(s.fontSpec)).c_str());
  p.setValue("cbAntialias", s.antialias);
  p.setValue("cbSchattenschrift", s.shadowX != 0 || s.shadowY != 0);
  p.setValue("slShadowX", s.shadowX + 50);
  p.setValue("slShadowY", s.shadowY + 50);
  p.setValue("cbShadowColorConst", s.shadowColorFixed);
  p.setValue("slShadowColor", -s.shadowDarken / 4 + 50);
  p.setValue("udCharRand", s.outlineWidth);
  p.setValue("slRandColor", -s.outlineDarken / 4 + 50);
  p.setValue("cbRandColorConst", s.outlineColorFixed);
  if (s.textColor2 != s.textColor)
    p.setValue("cbFarbverlauf", 1);
  else
    p.disable("btTextColor2");
  if (s.backgroundColor2 != s.backgroundColor)
    p.setValue("cbHGFarbverlauf", 1);
  else
    p.disable("btBGColor2");
}

void FillDesignLogo(kvGUIScript& p, const TickerSettingsRecord& s) {
  p.setValue("udBorder", s.frameWidth);
  for (int i = 0; i < 4; ++i) p.setValue(kivo::core::format("cbRahmen%d", i).c_str(), s.frameStyle == i);
  p.setValue("cbLogoL", s.logoMode == 1);
  p.setValue("cbLogoR", s.logoMode == 2);
}

void FillDivider(kvGUIScript& p, const TickerSettingsRecord& s) {
  p.setText("liDivider", kivo::core::utf8_to_cp1252(s.dividerText).c_str());
  p.setValue("cbDivider", s.dividerOn);
  p.setValue("cbDivColor", s.dividerColor < 0);
  p.setValue("cbTrennzeichenImage", s.dividerImage);
  p.setValue("slTSize", s.dividerImageSize);
}

void FillStart(kvGUIScript& p, const TickerSettingsRecord& s) {
  p.setValue("cbAutostart", s.autostart);
  p.setValue("slAutoStartVzg", s.startDelay * 100 / 120);
  p.setValue("cbWindowOnStart", s.windowOnStart);
  p.setValue("udLaufzeit", s.hideRunMinutes);
  p.setValue("udPausenzeit", s.hidePauseMinutes);
  p.setValue("udH", s.hideStartHour);
  p.setValue("udM", s.hideStartMinute);
}

void FillRss(kvGUIScript& p, const TickerSettingsRecord& s) {
  p.setValue("cbHeadlinesOnly", !s.showDescription);
  p.setValue("cbTitle", s.showTitle);
  p.setValue("cbMaxNews", s.maxNews > 0);
  p.setValue("udMaxNews", s.maxNews > 0 ? s.maxNews : 0);
  if (s.maxNews <= 0) p.disable("udMaxNews");
  p.setValue("cbNotifyFirstSource", s.notifyFirstSource != 0);
}

void FillMonitors(kvGUIScript& p, const TickerSettingsRecord& s) {
  const int displays = kvdd_enumerate();
  if (displays < 2) return;
  if (p.kindOf("lbMonitore") != kvGUIKind::ListBox) return;
  auto* list = static_cast<kvListBox*>(p.find("lbMonitore"));
  for (int i = 0; i < displays; ++i) list->addLine("%s", MonitorListName(kvdd_devicename(i)).c_str());
  p.setValue("lbMonitore", s.displayIndex);
}

void FillPerformance(kvGUIScript& p, const TickerSettingsRecord& s) {
  p.setValue(s.gdiMode ? "cbGDI" : "cbDirectX", 1);
  if (s.syncLine < 0)
    p.setValue("cbAutoSync", 1);
  else
    p.setValue("slSync", Percent(s.syncLine, LineScreenHeight()));
}

}  // namespace

std::string FontDescription(const std::string& fontSpec) {
  const size_t comma = fontSpec.find(',');
  const std::string name = fontSpec.substr(0, comma);
  int points = 12;
  const size_t at = fontSpec.find("points=");
  if (at != std::string::npos) points = std::atoi(fontSpec.c_str() + at + 7);
  std::string out = kivo::core::format("%s %d", name.c_str(), points);
  if (fontSpec.find(",bold") != std::string::npos) out += " bold";
  return out;
}

std::string MonitorListName(const std::string& deviceName) {
  size_t i = 0;
  while (i < deviceName.size() && (deviceName[i] == ' ' || deviceName[i] == '.' || deviceName[i] == '/' ||
                                   deviceName[i] == '\\'))
    ++i;
  return deviceName.substr(i);
}

void FillSettingsPage(kvGUIScript& p, int page) {
  const TickerSettingsRecord& s = TickerSettings;
  switch (page) {
    case 1: FillSizePosition(p, s); break;
    case 2: FillFontColour(p, s); break;
    case 3:
      p.setValue("slSpeed", s.speed * 5);
      p.setValue("udSpeed", s.speed);
      break;
    case 4:
      for (int i = 0; i <= 5; ++i) p.setValue(kivo::core::format("cbMode%d", i).c_str(), s.messageMode == i);
      break;
    case 5: p.setValue("lbLanguage", s.language == 1 ? 1 : 0); break;
    case 6: p.setValue("cbMouseOff", s.ignoreMouse); break;
    case 10: FillDesignLogo(p, s); break;
    case 11: FillDivider(p, s); break;
    case 12: FillStart(p, s); break;
    case 13: FillRss(p, s); break;
    case 14: p.setValue("cbStart2ndline", s.start2ndLine); break;
    case 15: FillMonitors(p, s); break;
    case 16: FillPerformance(p, s); break;
    case kRulesPage: FillRulesPage(p); break;
    default: break;
  }
}

void ShowDockingStopped() {
  SetSettingsControl("cbResizeDesktop", 0);
  SetSettingsControl("btFixTop", 0);
  SetSettingsControl("btFixBottom", 0);
}

void ShowLinePlace() {
  constexpr int kSizePositionPage = 1;
  if (!SettingsPageShown(kSizePositionPage)) return;
  const TickerSettingsRecord& s = TickerSettings;
  SetSettingsControl("udX", s.lineX);
  SetSettingsControl("slX", Percent(s.lineX, LineScreenWidth()));
  SetSettingsControl("udY", s.lineY);
  SetSettingsControl("slY", Percent(s.lineY, LineScreenHeight()));
}
