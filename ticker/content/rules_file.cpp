#include "ticker/content/rules_file.h"

#include <filesystem>
#include <system_error>

#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/write_failure.h"
#include "toolkit/core/environment/environment.h"

namespace {

struct RulesRecord {
  RuleSet rules;
  std::string path;  // the file the rules were read from
  std::filesystem::file_time_type time{};
  long long size = -2;  // -1: there was no file
};
RulesRecord Rules;

// Size and time of the file; size -1 when it does not exist.
void Stamp(const std::string& path, long long& size, std::filesystem::file_time_type& time) {
  std::error_code ec;
  size = kvfile_size(path.c_str());
  time = std::filesystem::last_write_time(path, ec);
  if (ec) time = {};
}

void Log(const std::string& line) { LogLine("%s", line.c_str()); }

}  // namespace

RuleSet ReadRulesIn(const std::string& folder, const RuleLog& log) {
  const std::string path = folder + "/" + kRulesFile;
  if (!kvfile_exists(path.c_str())) return {};
  std::string text;
  bool truncated = false;
  if (!kvfile_read_regular(text, path.c_str(), kRulesFileMax + 1, &truncated)) {
    if (log) log(std::string(kRulesFile) + " could not be read");
    return {};
  }
  return ParseRules(text, log);
}

const RuleSet& TickerRules() {
  const std::string path = InAppData(kRulesFile);
  long long size;
  std::filesystem::file_time_type time;
  Stamp(path, size, time);
  if (path != Rules.path || size != Rules.size || time != Rules.time) {
    Rules.rules = ReadRulesIn(AppData(), Log);
    Rules.path = path;
    Rules.size = size;
    Rules.time = time;
    if (size >= 0) LogLine("%s read: %zu rules", kRulesFile, Rules.rules.rules.size());
  }
  return Rules.rules;
}

bool SaveTickerRules(const RuleSet& set) {
  const std::string path = InAppData(kRulesFile);
  if (!kvfile_writetext(RulesFileText(set), path.c_str())) {
    LogLine("could not write %s: %s", kRulesFile, WriteErrorText(kvfile_last_error()).c_str());
    return false;
  }
  Rules.path.clear();  // read back at the next look, with its new stamp
  TickerRules();
  return true;
}
