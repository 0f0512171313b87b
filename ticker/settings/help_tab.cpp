// The Help & Info tab: the index of the help pages on the left, the page
// chosen on the right, both converted from the shipped HTML files; index
// links choose the page, page links open their targets (another help page
// in place), and "Print page" hands the page to the desktop's opener.
#include "ticker/settings/help_tab.h"

#include <cstdlib>
#include <map>
#include <string>

#include "ticker/core/folders.h"
#include "ticker/settings/settings_text.h"
#include "ticker/settings/settings_window.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"
#include "toolkit/widgets/guiscript/guiscript.h"

namespace {

constexpr const char* kIndexPage = "infopage_vabrel_index.html";
constexpr const char* kMainPage = "infopage_vabrel_main.html";
constexpr const char* kGermanSuffix = "_ger";
constexpr const char* kVersionMarker = "###VERSION###";
// Links of the index are numbered from 1, those of the page from 100.
constexpr int kIndexFirstLink = 1;
constexpr int kPageFirstLink = 100;
constexpr const char* kLinkPrefix = "htmllink_";

// The targets of the links of the page shown, by control name.
std::map<std::string, std::string> LinkTargets;

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A help page's file in the other language: "name_ger.html" is the German
// page of "name.html". A page missing in that language stays as it is.
std::string InLanguage(const std::string& page, bool german) {
  std::string base = page.substr(0, page.size() - 5);  // without ".html"
  if (EndsWith(base, kGermanSuffix)) base.resize(base.size() - 4);
  const std::string wanted = base + (german ? kGermanSuffix : "") + ".html";
  return kvfile_exists(InDataDir(wanted).c_str()) ? wanted : page;
}

// A shipped help page: a plain name of an HTML file in the data folder.
bool IsHelpPage(const std::string& target) {
  return EndsWith(target, ".html") && target.find_first_of("/\\:") == std::string::npos &&
         kvfile_exists(InDataDir(target).c_str());
}

// The page shown: the one chosen, in the language of the window.
std::string CurrentPage(bool german) {
  const std::string& chosen = SettingsWindow.helpPage;
  return InLanguage(IsHelpPage(chosen) ? chosen : kMainPage, german);
}

// The page as markup; its links' targets are remembered. Empty when the
// file cannot be read.
std::string Converted(const std::string& page, int firstLink) {
  std::string markup;
  if (!kvguiscript_fromhtml(markup, InDataDir(page).c_str(), firstLink)) return "";
  const std::string opening = std::string("<link=") + kLinkPrefix;
  for (size_t at = markup.find(opening); at != std::string::npos; at = markup.find(opening, at + 1)) {
    const size_t nameEnd = markup.find(',', at);
    const size_t end = markup.find('>', at);
    if (nameEnd == std::string::npos || end == std::string::npos) break;
    const size_t url = markup.rfind(",url=", end);
    const std::string name = markup.substr(at + 6, nameEnd - at - 6);
    LinkTargets[name] =
        url != std::string::npos && url > nameEnd ? markup.substr(url + 5, end - url - 5) : "";
  }
  return markup;
}

void Show(const std::string& page) {
  SettingsWindow.helpPage = page;
  openSettingsWindow(false);
}

}  // namespace

std::string HelpTabMarkup(bool german, int windowHeight) {
  LinkTargets.clear();
  std::string s = "<save=yTop>";
  s += Converted(InLanguage(kIndexPage, german), kIndexFirstLink);
  s += "\n\n<y=" + std::to_string(windowHeight * 9 / 10) + ">";
  s += Say(german, "<link=liPrint,Print page>", "<link=liPrint,Seite drucken>");
  s += "<restore=yTop><x=120><fillrect=1,2000,000080><leftborder=130>";
  std::string page = Converted(CurrentPage(german), kPageFirstLink);
  for (size_t at = page.find(kVersionMarker); at != std::string::npos; at = page.find(kVersionMarker, at))
    page.replace(at, std::string(kVersionMarker).size(), kSettingsVersion);
  return s + page;
}

void HelpTabAfterLayout(kvGUIScript&) {}

bool HelpTabEvent(kvGUIScript& page, int code) {
  std::string name;
  if (!page.nameOfControlEvent(code, name)) return false;
  if (name == "liPrint") {
    kvshellrun(InDataDir(CurrentPage(GermanTexts())).c_str());
    return true;
  }
  if (name.rfind(kLinkPrefix, 0) != 0) return false;
  const auto link = LinkTargets.find(name);
  const std::string target = link == LinkTargets.end() ? "" : link->second;
  const int number = std::atoi(name.c_str() + std::string(kLinkPrefix).size());
  if (IsHelpPage(target))
    Show(target);
  else if (number >= kPageFirstLink)
    page.openLink(name.c_str());
  return true;
}
