// The Help & Info tab: the shipped help pages (every index and page link
// leads to a page of the same language, nothing is left unconverted), and
// the real window driven by clicks: index links, page links, links out, the
// print link, the language and the version.
#include "ticker/settings/help_tab.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "settings_fixture.h"
#include "ticker/core/folders.h"
#include "toolkit/widgets/guiscript/guiscript.h"

namespace fs = std::filesystem;

namespace {

const char* const kIndex = "infopage_vabrel_index.html";
const char* const kMain = "infopage_vabrel_main.html";

// The href targets of an HTML file.
std::vector<std::string> Targets(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string html = text.str();
  std::vector<std::string> out;
  const std::regex href("<a href=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

TEST(HelpPages, EveryLinkLeadsToAShippedPageOfItsLanguageAndEveryPageConverts) {
  const std::string data = kivo::test::source_path("data");
  for (const bool german : {false, true}) {
    const std::string index = german ? "infopage_vabrel_index_ger.html" : kIndex;
    std::set<std::string> pages{index};
    for (const std::string& target : Targets(data + "/" + index)) pages.insert(target);
    EXPECT_GE(pages.size(), 7u) << index;
    for (const std::string& page : pages) {
      SCOPED_TRACE(page);
      EXPECT_EQ(page.find("_ger.html") != std::string::npos, german);
      ASSERT_TRUE(fs::exists(data + "/" + page));
      for (const std::string& target : Targets(data + "/" + page)) EXPECT_TRUE(pages.count(target)) << target;
      std::string markup;
      ASSERT_TRUE(kvguiscript_fromhtml(markup, (data + "/" + page).c_str(), 100));
      EXPECT_EQ(markup.find("Image not displayed"), std::string::npos);
      // Only ASCII and the entities the conversion knows: every character shows.
      std::ifstream in(data + "/" + page, std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      for (unsigned char c : bytes.str()) ASSERT_LT(c, 128);
    }
  }
}

class HelpTabTest : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    for (const auto& entry : fs::directory_iterator(kivo::test::source_path("data")))
      if (entry.path().filename().string().rfind("infopage_", 0) == 0)
        fs::copy_file(entry.path(), data.file(entry.path().filename().string()));
    SettingsWindow.helpPage.clear();
  }
  void OpenHelp() {
    TickerState.main.settingsTab = kTabHelp;
    openSettingsWindow(false);
    Deliver();
  }
  std::string Markup() { return HelpTabMarkup(TickerSettings.language == 1, SettingsWindow.height); }
  void WriteMain(const std::string& body) {
    std::ofstream(data.file(kMain)) << "<html><body>" << body << "</body></html>";
  }
};

TEST_F(HelpTabTest, IndexAndPageLinksChooseThePageInPlace) {
  OpenHelp();
  EXPECT_NE(Page().find("htmllink_001"), nullptr);
  EXPECT_NE(Page().find("liPrint"), nullptr);
  struct Step {
    const char* link;
    const char* shows;
  };
  const Step steps[] = {
      {"htmllink_002", "infopage_vabrel_messages.html"},  // the index's second entry
      {"htmllink_100", "infopage_vabrel_network.html"},   // the messages page's link to the network page
      {"htmllink_007", "infopage_vabrel_programs.html"},
      {"htmllink_001", kMain},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.link);
    Click(s.link);
    EXPECT_EQ(SettingsWindow.helpPage, s.shows);
    EXPECT_EQ(TickerState.main.settingsTab, kTabHelp);
    EXPECT_TRUE(TickerState.main.settingsOpen);
  }
}

TEST_F(HelpTabTest, ALinkOutGoesToTheOpenerAndPrintHandsItThePage) {
  WriteMain(
      "<a href=\"https://example.org/vabrel\">Project</a> and <a "
      "href=\"infopage_vabrel_line.html\">keys</a>");
  kivo::test::OpenerRecorder opener;
  OpenHelp();
  Click("htmllink_100");
  EXPECT_EQ(opener.next(), "https://example.org/vabrel");
  EXPECT_EQ(SettingsWindow.helpPage, "");  // the page stays
  Click("liPrint");
  EXPECT_EQ(opener.next(), InDataDir(kMain));
  Click("htmllink_101");
  EXPECT_EQ(SettingsWindow.helpPage, "infopage_vabrel_line.html");
  Click("liPrint");
  EXPECT_EQ(opener.next(), InDataDir("infopage_vabrel_line.html"));
}

TEST_F(HelpTabTest, ThePagesFollowTheLanguageAndShowTheVersion) {
  WriteMain("Vabrel ###VERSION### on Linux.<br>After the version.");
  const std::string english = Markup();
  EXPECT_NE(english.find("Vabrel 6.0 on Linux."), std::string::npos);
  EXPECT_NE(english.find("After the version."), std::string::npos);
  EXPECT_EQ(english.find("###VERSION###"), std::string::npos);
  EXPECT_NE(english.find("Print page"), std::string::npos);

  // A page chosen in English shows in German once the window is German.
  SettingsWindow.helpPage = "infopage_vabrel_network.html";
  TickerSettings.language = 1;
  const std::string german = Markup();
  EXPECT_NE(german.find("Seite drucken"), std::string::npos);
  EXPECT_NE(german.find("Netzwerk-Meldungen"), std::string::npos);
  EXPECT_NE(german.find("Willkommen"), std::string::npos);  // the German index
  OpenHelp();
  kivo::test::OpenerRecorder opener;
  Click("liPrint");
  EXPECT_EQ(opener.next(), InDataDir("infopage_vabrel_network_ger.html"));

  // A missing page leaves its part of the page empty; the index stays.
  for (const char* gone : {"infopage_vabrel_network_ger.html", "infopage_vabrel_network.html",
                           "infopage_vabrel_main_ger.html", kMain})
    fs::remove(data.file(gone));
  const std::string missing = Markup();
  EXPECT_NE(missing.find("htmllink_001"), std::string::npos);
  EXPECT_EQ(missing.find("htmllink_100"), std::string::npos);
}

TEST_F(HelpTabTest, EveryPageFitsItsPageInBothLanguagesAtTheSmallestWindow) {
  ResetSettingsWindowSize();  // 740 x 580, as F7 leaves it
  for (const int language : {0, 1}) {
    TickerSettings.language = language;
    for (const std::string& page : Targets(data.file(kIndex))) {
      SCOPED_TRACE(page + (language ? " (German)" : ""));
      SettingsWindow.helpPage = page;
      closeSettingsWindow();  // a fresh window: the page height of the page before does not count
      OpenHelp();
      // The page's height, enlarged by its ysize where it needs more room.
      EXPECT_LE(Page().lastY, Win().standardView().pageHeight());
      EXPECT_NE(Page().find("htmllink_007"), nullptr);
    }
  }
}

}  // namespace
