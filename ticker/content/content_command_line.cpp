#include "ticker/content/content_command_line.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <vector>

#include "ticker/core/character_codes.h"
#include "ticker/content/download_thread.h"
#include "ticker/content/feed_convert.h"
#include "ticker/content/feed_opml.h"
#include "ticker/content/rules_file.h"
#include "ticker/content/seen_items.h"
#include "ticker/core/ticker_text.h"
#include "ticker/core/command_line.h"
#include "toolkit/core/environment/environment.h"
#include "ticker/core/settings.h"
#include "toolkit/core/text/text.h"

namespace fs = std::filesystem;

namespace {

// A code table of the run alone: wide codes handed out in order, turned
// back into the characters they stand for; a "<" that is text is written
// "&lt;", so that the output tells it from the markup.
class PrivateCodeTable {
 public:
  int CodeFor(char32_t c) {
    if (c <= 0xFF) return int(c);
    if (const int byte = kivo::core::unicode_to_cp1252(c); byte >= 0) return byte;
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i] == c) return kCodeWideFirst + int(i);
    if (entries_.size() >= size_t(kWideCodes)) return '?';
    entries_.push_back(c);
    return kCodeWideFirst + int(entries_.size()) - 1;
  }
  std::string Utf8(const std::string& codes) const {
    std::string out;
    for (size_t i = 0; i < codes.size();) {
      const int code = NextCode(codes, i);
      if (IsWideCode(code) && size_t(code - kCodeWideFirst) < entries_.size()) {
        const char32_t c = entries_[size_t(code - kCodeWideFirst)];
        if (c == kTextLessThan)
          out += "&lt;";  // a "<" that is text, not the start of markup
        else
          kivo::core::append_utf8(out, c);
      } else if (code > 0 && code <= 255) {
        kivo::core::append_utf8(out, kivo::core::cp1252_to_unicode(uint8_t(code)));
      }
    }
    return out;
  }

 private:
  std::vector<char32_t> entries_;
};

std::string Lines(const std::string& report) {
  std::string out;
  for (char c : report)
    if (c != '\r') out += c;
  return out;
}

}  // namespace

bool ConvertForCommandLine(const std::string& source, std::string& text, std::string& messages,
                           const std::string& rulesFolder) {
  text.clear();
  messages.clear();
  std::error_code ec;
  fs::path folder;
  std::random_device random;
  for (int attempt = 0; attempt < 100 && folder.empty(); ++attempt) {
    fs::path candidate = fs::temp_directory_path(ec) / ("vabrel-convert-" + std::to_string(random()));
    if (fs::create_directory(candidate, ec)) folder = candidate;
  }
  if (folder.empty()) {
    messages = "no temporary folder\n";
    return false;
  }
  FetchJob job;
  job.source = source;
  job.language = TickerSettings.language;
  job.webfileName = TickerSettings.webfileName;
  const FetchOutcome fetched = FetchSource(job, folder.string(), "");
  messages += Lines(fetched.report);
  if (fetched.ok) {
    PrivateCodeTable codes;
    ConvertContext context;
    context.source = fetched.feedAddress.empty() ? source : fetched.feedAddress;
    context.options.showTitle = TickerSettings.showTitle != 0;
    context.options.showDescription = TickerSettings.showDescription != 0;
    context.options.titleColor = TickerSettings.titleColor;
    context.options.maxNews = TickerSettings.maxNews;
    context.mapCode = [&codes](char32_t c) { return codes.CodeFor(c); };
    context.log = [&messages](const std::string& line) { messages += line + "\n"; };
    RuleSet rules;
    SeenItems seen;
    if (!rulesFolder.empty()) {
      rules = ReadRulesIn(rulesFolder, context.log);
      std::string known;
      const std::string seenFile = rulesFolder + "/" + kSeenItemsFile;
      if (kvfile_read_regular(known, seenFile.c_str(), kSeenFileMax)) seen.Load(known, context.log);
      context.rules = &rules;
      context.seen = &seen;
      context.now = int64_t(std::time(nullptr));
    }
    FeedConversionRecord state;
    const ConvertResult r = ConvertDownloadIn(folder.string(), context, state);
    text = codes.Utf8(r.currentText);
  }
  fs::remove_all(folder, ec);
  return fetched.ok;
}

bool RunContentSwitches(const TickerOptions& options, int& exitCode) {
  exitCode = 0;
  if (!options.convertSource.empty()) {
    std::string text, messages;
    // Only a folder named with -AppDir brings its rules: the text shows
    // what that ticker's line shows.
    const bool ok =
        ConvertForCommandLine(options.convertSource, text, messages, options.hasAppDir ? options.appDir : std::string());
    std::fputs(messages.c_str(), stderr);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    exitCode = ok ? 0 : 1;
    return true;
  }
  if (!options.importOpml.empty()) {
    const OpmlImportResult r = ImportOpml(options.importOpml);
    if (r.ok)
      std::fprintf(stderr, "%d feeds added, %d ignored\n", r.added, r.ignored);
    else
      std::fprintf(stderr, "OPML import failed: %s\n", r.error.c_str());
    exitCode = r.ok ? 0 : 1;
    return true;
  }
  if (!options.exportOpml.empty()) {
    std::string error;
    const bool ok = ExportOpml(options.exportOpml, error);
    if (!ok) std::fprintf(stderr, "OPML export failed: %s\n", error.c_str());
    exitCode = ok ? 0 : 1;
    return true;
  }
  return false;
}
