#include "ticker/settings/settings_tab.h"

#include <iterator>

#include "ticker/control/example_style.h"
#include "ticker/settings/rules_page.h"
#include "ticker/settings/page_events.h"
#include "ticker/settings/page_fill.h"
#include "ticker/settings/settings_pages.h"
#include "ticker/settings/settings_text.h"
#include "ticker/settings/settings_window.h"

namespace {

constexpr int kSecondRow = 10;
// The pages of the second row in the order of its tabs: Rules stands
// beside RSS.
constexpr int kSecondRowPages[] = {10, 11, 12, 13, kRulesPage, 14, 15, 16};

int SecondRowTab(int page) {
  for (int i = 0; i < int(std::size(kSecondRowPages)); ++i)
    if (kSecondRowPages[i] == page) return i;
  return -1;
}

std::string TabRows(bool g) {
  std::string m = "<y=45><font=arial16><b><tabbar=Tab,x=0,xs=100%,tabs=";
  m += Say(g, "Quick set|Size & Position|Font & Color|Speed|Text source|Language|Mouse",
           "Beispiele|Größe & Position|Zeichensatz & Farbe|Geschwindigkeit|Textquelle|Sprache|Maus");
  m += ",style=2></b><yinc=4><b><tabbar=TabEx,x=0,xs=100%,tabs=";
  m += Say(g, "Design & Logo|Divider|Start|RSS|Rules|Multiple Lines|Monitor|Performance",
           "Design & Logo|Trennzeichen|Start|RSS|Regeln|Mehrere Zeilen|Monitor|Performance");
  m += g ? ",style=2></b>\n" : ",style=2></b><font=arial16>\n";
  return m;
}

}  // namespace

std::string SettingsTabMarkup(bool german, int page) { return TabRows(german) + SettingsPageMarkup(german, page); }

void SettingsTabAfterLayout(kvGUIScript& page) {
  const int shown = SettingsWindow.settingsPage;
  page.setValue("MainTab", 1);
  page.setValue("Tab", shown >= 0 && shown < kSecondRow ? shown : -1);
  page.setValue("TabEx", SecondRowTab(shown));
  FillSettingsPage(page, shown);
}

bool SettingsTabEvent(kvGUIScript& page, int code) {
  if (page.isControlEvent(code, "Tab")) {
    SettingsWindow.settingsPage = page.getValue("Tab");
    openSettingsWindow(false);
    return true;
  }
  if (page.isControlEvent(code, "TabEx")) {
    const int tab = page.getValue("TabEx");
    if (tab < 0 || tab >= int(std::size(kSecondRowPages))) return true;
    SettingsWindow.settingsPage = kSecondRowPages[tab];
    openSettingsWindow(false);
    return true;
  }
  if (code == kKeySaveExample) {
    SettingsWindow.settingsPage = 0;
    SaveExampleStyle();  // only in an authoring environment
    openSettingsWindow(false);
    SettingsWindow.window->setScrollPosition(SettingsWindow.window->contentHeight());
    return true;
  }
  return HandleSettingsPageEvent(page, SettingsWindow.settingsPage, code);
}
