#include "ticker/content/keyword_rules.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/core/text/text.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ReadColour(std::string_view hex, int& colour) {
  if (hex.size() != 6) return false;
  int value = 0;
  for (char c : hex) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    value = value * 16 + digit;
  }
  colour = value;
  return true;
}

// Letters and digits of any script make words; punctuation, blanks and
// symbols separate them.
bool IsWordCharacter(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA || c == 0xB2 || c == 0xB3 || c == 0xB9;
  if (c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows, shapes
  if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
  if (c >= 0xFE30 && c <= 0xFE6F) return false;  // compatibility forms
  if (c >= 0xFF00 && c <= 0xFF0F) return false;  // full-width punctuation
  if (c >= 0xE000 && c <= 0xF8FF) return false;  // private use (the line's own codes)
  return true;
}

// Splits a WORDS field into terms: blank-separated words, a double-quoted
// run being one phrase. A term of several words (a phrase, or a word with
// punctuation inside like "covid-19") must match as a run.
bool ReadTerms(std::string_view words, std::vector<std::vector<std::u32string>>& terms, std::string& error) {
  size_t i = 0;
  while (i < words.size()) {
    if (words[i] == ' ' || words[i] == '\t') {
      ++i;
      continue;
    }
    std::string_view piece;
    if (words[i] == '"') {
      const size_t close = words.find('"', i + 1);
      if (close == std::string_view::npos) {
        error = "unclosed quote";
        return false;
      }
      piece = words.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      size_t end = i;
      while (end < words.size() && words[end] != ' ' && words[end] != '\t' && words[end] != '"') ++end;
      piece = words.substr(i, end - i);
      i = end;
    }
    std::vector<std::u32string> term = FoldedWords(piece);
    if (term.empty()) {
      error = "a word without letters";
      return false;
    }
    if (terms.size() >= kRuleTermsMax) {
      error = "more than " + std::to_string(kRuleTermsMax) + " words";
      return false;
    }
    terms.push_back(std::move(term));
  }
  return true;
}

bool ContainsRun(const std::vector<std::u32string>& words, const std::vector<std::u32string>& run) {
  if (run.empty() || run.size() > words.size()) return false;
  for (size_t i = 0; i + run.size() <= words.size(); ++i)
    if (std::equal(run.begin(), run.end(), words.begin() + std::ptrdiff_t(i))) return true;
  return false;
}

std::string Hex(int colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", unsigned(colour) & 0xFFFFFFu);
  return text;
}

}  // namespace

bool RuleSet::HasAction(RuleAction action) const {
  return std::any_of(rules.begin(), rules.end(), [action](const KeywordRule& r) { return r.action == action; });
}

char32_t FoldCase(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return 'i';
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c == 0x17F ? U's' : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x386 && c <= 0x3AB) {  // Greek capitals
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x391 && c != 0x3A2) return c + 32;
    return c;
  }
  if (c == 0x3C2) return 0x3C3;  // final sigma
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
    return (c % 2 == 0) ? c + 1 : c;
  if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 1) ? c + 1 : c;
  if (c >= 0x531 && c <= 0x556) return c + 48;
  if (c == 0x1E9E) return 0xDF;  // capital sharp s
  if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return (c % 2 == 0) ? c + 1 : c;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;  // full-width Latin
  return c;
}

std::vector<std::u32string> FoldedWords(std::string_view text) {
  std::vector<std::u32string> words;
  std::u32string word;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      // The headline's own bold markup is no part of its words.
      const std::string_view rest = text.substr(i);
      for (std::string_view tag : {"<b>", "</b>", "<B>", "</B>"})
        if (rest.substr(0, tag.size()) == tag) {
          i += tag.size();
          goto next;
        }
    }
    {
      char32_t c;
      if (!kivo::core::next_utf8(text, i, c)) c = kivo::core::cp1252_to_unicode(uint8_t(text[i++]));
      if (IsWordCharacter(c)) {
        word += FoldCase(c);
        continue;
      }
    }
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  next:;
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

ItemText PrepareItem(std::string_view headline, std::string_view description) {
  return {FoldedWords(headline), FoldedWords(description)};
}

bool ParseRuleLine(std::string_view line, KeywordRule& rule, std::string& error) {
  rule = KeywordRule();
  if (line.size() > kRuleLineMax) {
    error = "longer than " + std::to_string(kRuleLineMax) + " bytes";
    return false;
  }
  const size_t firstComma = line.find(',');
  const size_t secondComma = firstComma == std::string_view::npos ? firstComma : line.find(',', firstComma + 1);
  if (secondComma == std::string_view::npos) {
    error = "not ACTION,SCOPE,WORDS";
    return false;
  }
  const std::string_view action = Trim(line.substr(0, firstComma));
  const std::string_view scope = Trim(line.substr(firstComma + 1, secondComma - firstComma - 1));
  const std::string_view words = Trim(line.substr(secondComma + 1));
  auto colourOf = [&](std::string_view prefix) {
    if (action.substr(0, prefix.size()) != prefix) return false;
    if (!ReadColour(action.substr(prefix.size()), rule.colour)) {
      error = "colour is not RRGGBB";
      rule.colour = -2;
    }
    return true;
  };
  if (action == "hide")
    rule.action = RuleAction::hide;
  else if (action == "first")
    rule.action = RuleAction::first;
  else if (action == "notify")
    rule.action = RuleAction::notify;
  else if (colourOf("highlight="))
    rule.action = RuleAction::highlight;
  else if (colourOf("new="))
    rule.action = RuleAction::markNew;
  else {
    error = "unknown action";
    return false;
  }
  if (rule.colour == -2) return false;
  rule.shownColour = rule.colour;
  if (scope.empty()) {
    error = "no scope";
    return false;
  }
  rule.scope = std::string(scope);
  rule.words = std::string(words);
  if (!ReadTerms(words, rule.terms, error)) return false;
  if (rule.terms.empty() && rule.action != RuleAction::markNew) {
    error = "no words";
    return false;
  }
  return true;
}

RuleSet ParseRules(std::string_view text, const RuleLog& log) {
  RuleSet set;
  std::vector<int> colours;
  bool colourLogged = false;
  if (text.size() > kRulesFileMax) {
    if (log) log("rules.txt: longer than " + std::to_string(kRulesFileMax) + " bytes, the rest is ignored");
    text = text.substr(0, kRulesFileMax);
  }
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    const std::string_view line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    auto skip = [&](const std::string& why) {
      if (!log) return;
      std::string shown(line.substr(0, 80));
      for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
      log("rules.txt line " + std::to_string(number) + " skipped (" + why + "): " + shown);
    };
    if (line.substr(0, 9) == "newHours=") {
      const std::string_view value = line.substr(9);
      int hours = 0;
      bool ok = !value.empty() && value.size() <= 5;
      for (char c : value) ok = ok && c >= '0' && c <= '9';
      if (ok) hours = std::stoi(std::string(value));
      if (!ok || hours < 1 || hours > kNewHoursMax) {
        skip("newHours is not a number from 1 to " + std::to_string(kNewHoursMax));
        continue;
      }
      set.newHours = hours;
      continue;
    }
    if (set.rules.size() >= kRulesMax) {
      skip("more than " + std::to_string(kRulesMax) + " rules");
      continue;
    }
    KeywordRule rule;
    std::string error;
    if (!ParseRuleLine(line, rule, error)) {
      skip(error);
      continue;
    }
    if (rule.colour >= 0 && std::find(colours.begin(), colours.end(), rule.colour) == colours.end()) {
      // A colour already counted costs nothing; the file keeps every colour
      // as written.
      if (colours.size() < kRuleColoursMax) {
        colours.push_back(rule.colour);
      } else {
        if (!colourLogged && log)
          log("rules.txt: more than " + std::to_string(kRuleColoursMax) + " colours, line " + std::to_string(number) +
              " and later ones use the text colour");
        colourLogged = true;
        rule.shownColour = -1;
      }
    }
    set.rules.push_back(std::move(rule));
  }
  return set;
}

std::string RuleLine(const KeywordRule& rule) {
  std::string action;
  switch (rule.action) {
    case RuleAction::hide: action = "hide"; break;
    case RuleAction::first: action = "first"; break;
    case RuleAction::notify: action = "notify"; break;
    case RuleAction::highlight: action = "highlight=" + Hex(rule.colour); break;
    case RuleAction::markNew: action = "new=" + Hex(rule.colour); break;
  }
  return action + "," + rule.scope + "," + rule.words;
}

std::string RulesFileText(const RuleSet& set) {
  std::string text = "# ACTION,SCOPE,WORDS: hide, highlight=RRGGBB, first, notify, new=RRGGBB; * or a source\n";
  if (set.newHours != kNewHoursDefault) text += "newHours=" + std::to_string(set.newHours) + "\n";
  for (const KeywordRule& rule : set.rules) text += RuleLine(rule) + "\n";
  return text;
}

bool RuleMatches(const KeywordRule& rule, std::string_view source, const ItemText& item) {
  if (rule.scope != "*" && rule.scope != source) return false;
  for (const auto& term : rule.terms)
    if (!ContainsRun(item.headline, term) && !ContainsRun(item.description, term)) return false;
  return true;
}

ItemVerdict JudgeItem(const RuleSet& set, std::string_view source, const ItemText& item, bool isNew) {
  ItemVerdict verdict;
  for (size_t i = 0; i < set.rules.size(); ++i) {
    const KeywordRule& rule = set.rules[i];
    if (rule.action == RuleAction::markNew && !isNew) continue;
    if (!RuleMatches(rule, source, item)) continue;
    switch (rule.action) {
      case RuleAction::hide: verdict.hide = true; break;
      case RuleAction::first: verdict.first = true; break;
      case RuleAction::notify: verdict.notify = true; break;
      case RuleAction::highlight:
      case RuleAction::markNew:
        if (verdict.colourRule < 0) {
          verdict.colourRule = int(i);
          verdict.colour = rule.shownColour;
        }
        break;
    }
  }
  return verdict;
}
