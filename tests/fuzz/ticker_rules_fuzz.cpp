// Fuzzes reading a keyword rules file and matching its rules, and reading
// the store of seen items.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ticker/content/keyword_rules.h"
#include "ticker/content/seen_items.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const RuleSet set = ParseRules(text, {});
  if (set.rules.size() > kRulesMax) __builtin_trap();
  const ItemText item = PrepareItem(text.substr(0, 200), text.substr(size / 2));
  JudgeItem(set, "*", item, true);
  for (const KeywordRule& rule : set.rules) {
    KeywordRule again;
    std::string error;
    if (!ParseRuleLine(RuleLine(rule), again, error) || !(again == rule)) __builtin_trap();
  }
  SeenItems seen;
  seen.Load(text, {});
  if (seen.size() > kSeenItemsMax) __builtin_trap();
  return 0;
}
