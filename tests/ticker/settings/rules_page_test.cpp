// The Rules page driven through its controls in both languages: adding a
// rule with the keyboard, choosing one with a click, changing, deleting
// (button and Delete key) and moving rules, the hours an item is new, and
// the test field. Each change reaches "rules.txt" and the converted text
// at once, and the content cycle is not started anew.
#include "settings_fixture.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/control/download_cycle.h"
#include "ticker/content/download_thread.h"
#include "ticker/content/rules_file.h"
#include "ticker/settings/rules_page.h"
#include "toolkit/widgets/controls/controls.h"

using kivo::port::Key;

namespace {

const char* const kFeed =
    "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Local</title>\n"
    "<item><title>Sport: cup final</title><link>https://n.example/1</link></item>\n"
    "<item><title>Acme shares rise</title><link>https://n.example/2</link></item>\n"
    "<item><title>Earthquake in the north</title><link>https://n.example/3</link></item>\n"
    "</channel></rss>\n";

class RulesPageTest : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    ASSERT_TRUE(kvfile_writetext(kFeed, dir.file(kDownloadFile).c_str()));
    ASSERT_TRUE(kvfile_writetext("hide,*,sport\nhighlight=FF0000,*,acme\n", dir.file(kRulesFile).c_str()));
    TickerSettings.messageMode = kModeFeeds;
    TickerSettings.showTitle = 0;
    ContentCycle.currentSource = dir.file("local.xml");
    TickerState.main.downloadAwaited = false;
  }
  kvListBox& List() { return *static_cast<kvListBox*>(Page().find("lbRules")); }
  std::string Rules() { return content_test::Slurp(dir.file(kRulesFile)); }
  std::string Converted() { return content_test::Slurp(dir.file("currenttext")); }
  std::string Report() { return static_cast<kvTerminal*>(Page().find("tmRuleMatch"))->text(); }
  void ClickRow(int row) {
    Click("lbRules", 40, 3 + row * List().rowHeight() + List().rowHeight() / 2);
    ASSERT_EQ(List().getValue(), row);
  }
  void TypeInto(const char* field, const std::string& text) {
    Page().setText(field, "");
    Page().focus(field);
    // A blank comes from the space bar, as on a keyboard.
    size_t start = 0;
    for (size_t blank; (blank = text.find(' ', start)) != std::string::npos; start = blank + 1) {
      ctl().type_text(text.substr(start, blank - start));
      ctl().tap(Key::Space);
    }
    ctl().type_text(text.substr(start));
    Deliver();
  }
  // A change builds the line again without a new cycle.
  void ExpectRebuiltInPlace(const char* what) {
    EXPECT_TRUE(TickerState.line.newTextReady && !TickerState.line.textShown) << what;
    EXPECT_FALSE(TickerState.main.downloadRequest) << what;
    TickerState.line.newTextReady = false;
    TickerState.line.textShown = true;
  }
};

TEST_F(RulesPageTest, EditTheRulesWithClicksAndKeysInBothLanguages) {
  const struct {
    int language;
    const char* addLabel;
    const char* noMatch;
  } languages[] = {{0, "Add", "No rule matches."}, {1, "Hinzuf\xFCgen", "Keine Regel passt."}};
  for (const auto& l : languages) {
    SCOPED_TRACE(l.language ? "German" : "English");
    ASSERT_TRUE(kvfile_writetext("hide,*,sport\nhighlight=FF0000,*,acme\n", dir.file(kRulesFile).c_str()));
    TickerSettings.language = l.language;
    TickerState.line.textShown = true;
    TickerState.line.newTextReady = TickerState.main.downloadRequest = false;
    OpenPage(kRulesPage);
    ASSERT_EQ(Page().kindOf("lbRules"), kvGUIKind::ListBox);
    EXPECT_EQ(static_cast<kvButton*>(Page().find("btRuleAdd"))->label, l.addLabel);
    ASSERT_EQ(List().count(), 2);
    EXPECT_EQ(List().line(1), "highlight=FF0000,*,acme");
    EXPECT_EQ(Page().getValue("udNewHours"), 6);

    // A rule typed into the field and Enter adds it; the text has it at once.
    TypeInto("liRule", "first,*,earthquake");
    Key(Key::Enter);
    EXPECT_EQ(Rules(), "# ACTION,SCOPE,WORDS: hide, highlight=RRGGBB, first, notify, new=RRGGBB; * or a source\n"
                       "hide,*,sport\nhighlight=FF0000,*,acme\nfirst,*,earthquake\n");
    EXPECT_EQ(List().count(), 3);
    EXPECT_EQ(Converted().find("<a href=\"https://n.example/3\">Earthquake"), 0u) << Converted();
    EXPECT_EQ(Converted().find("Sport"), std::string::npos);
    ExpectRebuiltInPlace("add");

    // A malformed rule is refused with the reason.
    TypeInto("liRule", "shout,*,x");
    Click("btRuleAdd");
    EXPECT_EQ(List().count(), 3);
    EXPECT_NE(Report().find("unknown action"), std::string::npos) << Report();

    // A click chooses a rule into the field; Delete removes it.
    ClickRow(0);
    std::string field;
    Page().getText("liRule", field);
    EXPECT_EQ(field, "hide,*,sport");
    Click("btRuleDelete");
    EXPECT_EQ(List().count(), 2);
    EXPECT_EQ(Rules().find("sport"), std::string::npos);
    EXPECT_NE(Converted().find("Sport: cup final"), std::string::npos) << Converted();
    ExpectRebuiltInPlace("delete");

    // Move the highlight below the first rule, then change it.
    ClickRow(0);
    Click("btRuleDown");
    EXPECT_EQ(List().line(1), "highlight=FF0000,*,acme");
    EXPECT_EQ(List().getValue(), 1);
    TypeInto("liRule", "highlight=0000FF,*,acme");
    Click("btRuleChange");
    EXPECT_NE(Converted().find("<color=0x0000FF><a href=\"https://n.example/2\">"), std::string::npos) << Converted();
    Click("btRuleUp");
    EXPECT_EQ(List().line(0), "highlight=0000FF,*,acme");
    ExpectRebuiltInPlace("move");

    // The hours an item is new, with the keyboard.
    Page().focus("udNewHours");
    Key(Key::Up);
    EXPECT_EQ(TickerRules().newHours, 7);
    EXPECT_NE(Rules().find("newHours=7\n"), std::string::npos) << Rules();

    // The test field tells which rule a typed headline matches.
    TypeInto("liRuleTest", "ACME profits");
    EXPECT_EQ(Report(), l.language ? "Regel 1: highlight=0000FF,*,acme" : "Rule 1: highlight=0000FF,*,acme");
    TypeInto("liRuleTest", "Weather");
    EXPECT_EQ(Report(), l.noMatch);

    // The Delete key in the list removes the chosen rule.
    ClickRow(1);
    Key(Key::Delete);
    EXPECT_EQ(List().count(), 1);
    EXPECT_EQ(TickerRules().rules.size(), 1u);
    closeSettingsWindow();
  }
}

}  // namespace
