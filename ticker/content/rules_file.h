// The keyword rules of a folder: "rules.txt", read when the ticker starts
// converting and again whenever the file changes (size or time), written
// atomically by the Rules page. Main thread only.
#pragma once

#include <string>

#include "ticker/content/keyword_rules.h"

constexpr const char* kRulesFile = "rules.txt";

// The rules of a folder; a missing file gives none.
RuleSet ReadRulesIn(const std::string& folder, const RuleLog& log);

// The ticker's rules (AppData), read again when the file changed since the
// last look.
const RuleSet& TickerRules();
// Writes the ticker's rules and takes them at once; false (with a log
// line) when the file could not be written.
bool SaveTickerRules(const RuleSet& set);
