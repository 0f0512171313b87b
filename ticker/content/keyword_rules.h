// Keyword rules ("rules.txt" in the application-data folder): one rule a
// line, "ACTION,SCOPE,WORDS", "#" starts a comment line, and the line
// "newHours=N" sets how long an item counts as new. ACTION is hide,
// highlight=RRGGBB, first, notify or new=RRGGBB; SCOPE is "*" or a source
// as it stands in "feeds.txt"; WORDS must all appear in the headline or the
// description as whole words, case ignored, a word in double quotes being a
// phrase. Parsing and matching are pure functions; any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Limits of a rules file: longer lines and lines beyond the count are
// skipped with a log line; the file is read up to kRulesFileMax bytes.
constexpr size_t kRuleLineMax = 1000;
constexpr size_t kRulesMax = 500;
constexpr size_t kRuleTermsMax = 32;
constexpr size_t kRulesFileMax = 256 * 1024;
// Distinct colours the rules may bring to the line; further colours are
// drawn in the text colour.
constexpr size_t kRuleColoursMax = 8;
constexpr int kNewHoursDefault = 6;
constexpr int kNewHoursMax = 24 * 365;

enum class RuleAction { hide, highlight, first, notify, markNew };

struct KeywordRule {
  RuleAction action = RuleAction::hide;
  int colour = -1;       // highlight and new: 0xRRGGBB as written
  int shownColour = -1;  // the colour drawn: -1 (the text colour) beyond kRuleColoursMax
  std::string scope;   // "*" or a source
  std::string words;   // as written
  // Each term is a sequence of folded words that must follow each other
  // (one word, or the words of a phrase).
  std::vector<std::vector<std::u32string>> terms;
  bool operator==(const KeywordRule& o) const {
    return action == o.action && colour == o.colour && scope == o.scope && words == o.words;
  }
};

struct RuleSet {
  std::vector<KeywordRule> rules;
  int newHours = kNewHoursDefault;
  bool HasAction(RuleAction action) const;
};

using RuleLog = std::function<void(const std::string&)>;

// Reads one rule line ("ACTION,SCOPE,WORDS"); false with the reason in
// `error` when the line is malformed.
bool ParseRuleLine(std::string_view line, KeywordRule& rule, std::string& error);
// Reads a rules file. Each malformed line is skipped with one log line
// naming its number and text; colours beyond kRuleColoursMax fall back to
// the text colour with one log line.
RuleSet ParseRules(std::string_view text, const RuleLog& log);
// The line of a rule, as ParseRuleLine reads it back.
std::string RuleLine(const KeywordRule& rule);
// The whole file for a rule set.
std::string RulesFileText(const RuleSet& set);

// The letters of a code point in one case: upper and title case become
// lower case for the Latin, Greek, Cyrillic and Armenian letters.
char32_t FoldCase(char32_t c);
// The folded words of a UTF-8 text: runs of letters and digits (any
// script); markup "<b>" and "</b>" is no part of the text.
std::vector<std::u32string> FoldedWords(std::string_view text);

// The words of an item, prepared once for every rule.
struct ItemText {
  std::vector<std::u32string> headline, description;
};
ItemText PrepareItem(std::string_view headline, std::string_view description);

// Whether the rule applies to an item of this source (scope and words).
bool RuleMatches(const KeywordRule& rule, std::string_view source, const ItemText& item);

// What the rules make of one item. `isNew`: first seen less than newHours
// ago. The first matching colour rule (highlight or new, in file order)
// gives the colour.
struct ItemVerdict {
  bool hide = false;
  bool first = false;
  bool notify = false;
  int colour = -1;
  int colourRule = -1;  // index of the rule that gave the colour, -1: none
};
ItemVerdict JudgeItem(const RuleSet& set, std::string_view source, const ItemText& item, bool isNew);
