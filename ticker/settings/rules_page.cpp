#include "ticker/settings/rules_page.h"

#include <algorithm>

#include "ticker/control/download_cycle.h"
#include "ticker/content/rules_file.h"
#include "ticker/core/log.h"
#include "ticker/control/line_effects.h"
#include "ticker/settings/messages_modes.h"
#include "ticker/settings/settings_text.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/controls/controls.h"

namespace {

using kivo::core::cp1252_to_utf8;
using kivo::core::utf8_to_cp1252;

bool German() { return GermanTexts(); }

// The page shows the rules in the toolkit's code page; a rule the user
// did not touch keeps its characters beyond it in the file.
void ShowRules(kvGUIScript& page, int mark) {
  kvListBox* list = PageListBox(page, "lbRules");
  if (!list) return;
  const RuleSet& set = TickerRules();
  list->beginRefill();
  for (const KeywordRule& rule : set.rules) list->addLine("%s", utf8_to_cp1252(RuleLine(rule)).c_str());
  list->endRefill();
  if (mark >= 0 && mark < list->count()) list->setValue(mark);
}

void Report(kvGUIScript& page, const std::string& utf8) { page.setText("tmRuleMatch", utf8_to_cp1252(utf8).c_str()); }

// Writes the rules and builds the line with them; the list shows the file
// again with `mark` selected.
void Apply(kvGUIScript& page, const RuleSet& set, int mark) {
  if (!SaveTickerRules(set)) {
    Report(page, German() ? "rules.txt konnte nicht geschrieben werden." : "rules.txt could not be written.");
    return;
  }
  ShowRules(page, mark);
  ConvertAgainWithRules();
  RequestTextRebuild();
}

int Selected(kvGUIScript& page) {
  kvListBox* list = PageListBox(page, "lbRules");
  const int i = list ? list->getValue() : -1;
  return i >= 0 && size_t(i) < TickerRules().rules.size() ? i : -1;
}

// The rule in the field; false (and the reason shown) when it is malformed.
bool FieldRule(kvGUIScript& page, KeywordRule& rule) {
  std::string text;
  page.getText("liRule", text);
  std::string error;
  if (ParseRuleLine(cp1252_to_utf8(text), rule, error)) return true;
  Report(page, (German() ? "Regel nicht gelesen: " : "Rule not read: ") + error);
  return false;
}

void AddRule(kvGUIScript& page) {
  KeywordRule rule;
  if (!FieldRule(page, rule)) return;
  RuleSet set = TickerRules();
  if (set.rules.size() >= kRulesMax) {
    Report(page, German() ? "Zu viele Regeln." : "Too many rules.");
    return;
  }
  set.rules.push_back(rule);
  Apply(page, set, int(set.rules.size()) - 1);
  page.setText("liRule", "");
}

void ChangeRule(kvGUIScript& page) {
  const int i = Selected(page);
  KeywordRule rule;
  if (i < 0 || !FieldRule(page, rule)) return;
  RuleSet set = TickerRules();
  set.rules[size_t(i)] = rule;
  Apply(page, set, i);
}

void DeleteRule(kvGUIScript& page) {
  const int i = Selected(page);
  if (i < 0) return;
  RuleSet set = TickerRules();
  set.rules.erase(set.rules.begin() + i);
  Apply(page, set, std::min(i, int(set.rules.size()) - 1));
}

void MoveRule(kvGUIScript& page, int step) {
  const int i = Selected(page);
  const int to = i + step;
  if (i < 0 || to < 0 || size_t(to) >= TickerRules().rules.size()) return;
  RuleSet set = TickerRules();
  std::swap(set.rules[size_t(i)], set.rules[size_t(to)]);
  Apply(page, set, to);
}

void TestHeadline(kvGUIScript& page) {
  std::string text;
  page.getText("liRuleTest", text);
  Report(page, RuleTestReport(cp1252_to_utf8(text), German()));
}

}  // namespace

std::string RuleTestReport(const std::string& headline, bool german) {
  const RuleSet& set = TickerRules();
  const ItemText item = PrepareItem(headline, "");
  std::string out;
  for (size_t i = 0; i < set.rules.size(); ++i) {
    const KeywordRule& rule = set.rules[i];
    // A rule for one source is tested as if the headline came from it.
    if (!RuleMatches(rule, rule.scope, item)) continue;
    if (!out.empty()) out += "\n";
    out += (german ? "Regel " : "Rule ") + std::to_string(i + 1) + ": " + RuleLine(rule);
  }
  if (headline.empty()) return {};
  return out.empty() ? (german ? "Keine Regel passt." : "No rule matches.") : out;
}

std::string RulesPageMarkup(bool g) {
  std::string m = "<ysize=620>";
  m += Say(g, "<b>Rules for headlines</b>\n\n", "<b>Regeln für Schlagzeilen</b>\n\n");
  m += Say(g,
           "One rule a line: ACTION,SOURCE,WORDS. ACTION is hide, highlight=RRGGBB, first, notify or new=RRGGBB; "
           "SOURCE is * or a source as the list of sources has it; every word must appear in the headline or the "
           "description, \"a phrase\" in double quotes.\n\n",
           "Eine Regel je Zeile: AKTION,QUELLE,WÖRTER. AKTION ist hide (ausblenden), highlight=RRGGBB (färben), first "
           "(zuerst), notify (benachrichtigen) oder new=RRGGBB (neu); QUELLE ist * oder eine Quelle wie in der "
           "Quellenliste; jedes Wort muss in der Schlagzeile oder der Beschreibung stehen, \"eine Wortfolge\" in "
           "Anführungszeichen.\n\n");
  m += "<listbox=lbRules,xs=700,ys=150>\n";
  m += Say(g, "Rule: ", "Regel: ");
  m += "<x=100><lineinput=liRule,xs=600,nofocusswitchwithenter>";
  m += kAfterControls;
  m += Say(g,
           "<button=btRuleAdd,Add,xs=110> <button=btRuleChange,Change,xs=110> <button=btRuleDelete,Delete,xs=110> "
           "<button=btRuleUp,Up,xs=110> <button=btRuleDown,Down,xs=110>",
           "<button=btRuleAdd,Hinzufügen,xs=110> <button=btRuleChange,Ändern,xs=110> "
           "<button=btRuleDelete,Löschen,xs=110> <button=btRuleUp,Hoch,xs=110> <button=btRuleDown,Runter,xs=110>");
  m += kAfterControls;
  m += "<hline><yinc=6>";
  m += Say(g, "Items count as new for ", "Meldungen gelten als neu für ");
  m += "<updowncontrol=udNewHours,xs=70,min=1,max=" + std::to_string(kNewHoursMax) + ">";
  m += Say(g, " hours (rule new=RRGGBB).", " Stunden (Regel new=RRGGBB).");
  m += kAfterControls;
  m += "<hline><yinc=6>";
  m += Say(g, "Test a headline: ", "Schlagzeile testen: ");
  m += "<x=160><lineinput=liRuleTest,xs=540,nofocusswitchwithenter>";
  m += kAfterControls;
  m += "<terminal=tmRuleMatch,xs=700,ys=60>\n";
  return m;
}

void FillRulesPage(kvGUIScript& page) {
  ShowRules(page, -1);
  page.setValue("udNewHours", TickerRules().newHours);
}

bool RulesPageEvent(kvGUIScript& page, int code) {
  kvListBox* list = PageListBox(page, "lbRules");
  if (list && page.isInputEvent(code, "lbRules")) {
    // The chosen rule goes into the field, to be changed there.
    const int i = Selected(page);
    if (i >= 0) page.setText("liRule", utf8_to_cp1252(RuleLine(TickerRules().rules[size_t(i)])).c_str());
  } else if (page.isControlEvent(code, "btRuleAdd") || page.isControlEvent(code, "liRule")) {
    AddRule(page);
  } else if (page.isControlEvent(code, "btRuleChange")) {
    ChangeRule(page);
  } else if (page.isControlEvent(code, "btRuleDelete") || (code == KV_KEY_DELETE && page.hasFocus("lbRules"))) {
    DeleteRule(page);
  } else if (page.isControlEvent(code, "btRuleUp")) {
    MoveRule(page, -1);
  } else if (page.isControlEvent(code, "btRuleDown")) {
    MoveRule(page, +1);
  } else if (page.isControlEvent(code, "udNewHours") || page.isInputEvent(code, "udNewHours")) {
    const int hours = std::clamp(page.getValue("udNewHours"), 1, kNewHoursMax);
    if (hours == TickerRules().newHours) return true;
    RuleSet set = TickerRules();
    set.newHours = hours;
    Apply(page, set, Selected(page));
  } else if (page.isInputEvent(code, "liRuleTest") || page.isControlEvent(code, "liRuleTest")) {
    TestHeadline(page);
  } else {
    return false;
  }
  return true;
}
