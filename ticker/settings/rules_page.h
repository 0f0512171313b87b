// The Rules page of the Settings tab: the keyword rules of "rules.txt" in a
// list, a field to write a rule in, buttons to add, change, delete and move
// rules, how many hours an item counts as new, and a test field that tells
// which rules a headline typed there matches. Every change is written to
// the file at once and the current text is converted and built again with
// the new rules; the content cycle goes on. Main thread only.
#pragma once

#include <string>

#include "toolkit/widgets/guiscript/guiscript.h"

// The page's number (settingsPage); it stands beside RSS in the tab row.
constexpr int kRulesPage = 17;

std::string RulesPageMarkup(bool german);
void FillRulesPage(kvGUIScript& page);
bool RulesPageEvent(kvGUIScript& page, int code);

// What the test field shows for a headline: each matching rule's number
// and line, or that none matches (UTF-8).
std::string RuleTestReport(const std::string& headline, bool german);
