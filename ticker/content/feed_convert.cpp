#include "ticker/content/feed_convert.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "ticker/content/download_thread.h"
#include "ticker/content/feed_list.h"
#include "ticker/content/feed_passes.h"
#include "ticker/content/feed_namespaces.h"
#include "ticker/content/json_feed.h"
#include "ticker/content/rules_file.h"
#include "ticker/content/seen_items.h"
#include "ticker/core/text_origin.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/status.h"
#include "ticker/core/write_failure.h"
#include "ticker/core/code_table.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"

FeedConversionRecord FeedConversion;

namespace {

using namespace feed_passes;

// A feed's link as the line may use it: only web and mail addresses (a
// feed must not be able to start a local program with a click); relative
// addresses are completed from the source; characters that would end the
// link tag are escaped. Empty when the link cannot be used.
std::string UsableLink(const std::string& link, const std::string& source) {
  if (link.empty() || link[0] == '-') return {};
  std::string full = link;
  if (!kvis_web_address(full) && !IsMailLink(full)) {
    const size_t schemeEnd = source.find("://");
    const bool webSource = kvis_web_address(source) && schemeEnd != std::string::npos;
    if (!webSource || full.find(':') < full.find_first_of("/?#")) return {};  // another scheme
    if (full.rfind("//", 0) == 0) {
      full = source.substr(0, schemeEnd + 1) + full;
    } else if (full[0] == '/') {
      const size_t hostEnd = source.find('/', schemeEnd + 3);
      full = source.substr(0, hostEnd) + full;
    } else {
      const size_t query = source.find_first_of("?#", schemeEnd + 3);
      const size_t slash = source.rfind('/', query == std::string::npos ? std::string::npos : query);
      full = (slash < schemeEnd + 3 || slash == std::string::npos ? source + "/" : source.substr(0, slash + 1)) + full;
    }
  }
  std::string out;
  for (unsigned char c : full) {
    if (c <= ' ' || c == '"' || c == '<' || c == '>' || c >= 0x7F) {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    } else {
      out += char(c);
    }
  }
  return out;
}

// A headline as text: its bold tags (the only tags StripHeadlineTags
// leaves) become the conversion's own "<b>" and "</b>", closed at its end;
// every other "<" is text.
void AppendHeadline(std::string& out, std::string_view headline, const CodeMapper& mapCode) {
  bool bold = false;
  size_t start = 0;
  for (size_t i = 0; i < headline.size(); ++i) {
    if (headline[i] != '<') continue;
    std::string_view rest = headline.substr(i);
    const bool open = rest.size() >= 3 && (rest[1] == 'b' || rest[1] == 'B') && rest[2] == '>';
    const bool close = rest.size() >= 4 && rest[1] == '/' && (rest[2] == 'b' || rest[2] == 'B') && rest[3] == '>';
    if (!open && !close) continue;
    AppendTextCodes(out, headline.substr(start, i - start), mapCode);
    if (open != bold) out += open ? "<b>" : "</b>";
    bold = open;
    i += open ? 2 : 3;
    start = i + 1;
  }
  AppendTextCodes(out, headline.substr(std::min(start, headline.size())), mapCode);
  if (bold) out += "</b>";
}

// A headline without its bold tags (UTF-8).
std::string PlainHeadline(std::string_view headline) {
  std::string out;
  for (size_t i = 0; i < headline.size(); ++i) {
    const std::string_view rest = headline.substr(i);
    bool tag = false;
    for (std::string_view t : {"<b>", "</b>", "<B>", "</B>"})
      if (rest.substr(0, t.size()) == t) {
        i += t.size() - 1;
        tag = true;
        break;
      }
    if (!tag) out += headline[i];
  }
  return out;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

uint32_t ByteSum(std::string_view bytes) {
  uint32_t sum = 0;
  for (size_t i = 0; i < std::min(bytes.size(), kShowOnceSumMax); ++i) sum += static_cast<unsigned char>(bytes[i]);
  return sum;
}

// Show only once: true when the conversion goes on.
bool LetThrough(std::string_view download, ConvertResult& r, FeedConversionRecord& state,
                const std::function<void(const std::string&)>& log) {
  const uint32_t sum = ByteSum(download);
  if (state.lastShownSum && *state.lastShownSum == sum) {
    log("ShowOnlyOnce: display nothing");
    r.outcome = ConvertOutcome::kUnchanged;
    return false;
  }
  if (state.changeSeen == 0) {
    state.changeSeen = 1;
    r.outcome = ConvertOutcome::kHeldBack;
    return false;
  }
  state.lastShownSum = sum;
  log("ShowOnlyOnce: display!!");
  state.onceShown = true;
  state.changeSeen = 0;
  return true;
}

void ConvertFeed(std::string document, bool transcoded, const ConvertContext& context, ConvertResult& r,
                 const std::function<void(const std::string&)>& log) {
  log("is RSS");
  const std::string encoding = transcoded ? std::string() : DeclaredEncoding(document);
  if (!encoding.empty()) {
    std::string utf8;
    if (kivo::core::charset_to_utf8(encoding, document, utf8))
      document.swap(utf8);
    else
      log("unknown encoding " + encoding.substr(0, 40) + ", read as UTF-8");
  }
  r.converted1 = DecodeEntities(document, false, true);
  r.converted2 = DecodeEntities(r.converted1, true, false);
  r.feedTitle = FindFeedTitle(r.converted2);
  if (!r.feedTitle.empty()) log("Titel gelesen: " + r.feedTitle);
  r.items = ExtractItems(r.converted2);

  const FeedConvertOptions& o = context.options;
  std::string& out = r.currentText;
  if (!r.feedTitle.empty() && o.showTitle) {
    std::string title;
    AppendTextCodes(title, r.feedTitle, context.mapCode);
    if (o.titleColor < 0) {
      out += title + ": ";
    } else {
      char colour[32];
      std::snprintf(colour, sizeof colour, "<color=0x%06X>", unsigned(o.titleColor) & 0xFFFFFFu);
      out += colour + title + ":</color> ";
    }
  }
  ItemFields fields;
  const RuleSet* rules = context.rules && !context.rules->rules.empty() ? context.rules : nullptr;
  std::string leading;  // the items a "first" rule puts ahead of the others
  std::string rest;
  int shown = 0;
  for (std::string_view line : Lines(r.items)) {
    if (!ReadItem(line, fields)) continue;
    ++r.entries;
    r.titles += fields.headline + "\n";
    r.links += fields.link + "\n";
    r.descriptions += fields.description + "\n";
    ItemVerdict verdict;
    if (rules) {
      const ItemText words = PrepareItem(fields.headline, fields.description);
      std::string key;
      bool isNew = false;
      if (context.seen) {
        key = SeenKey(fields.guid, fields.link, fields.headline);
        isNew = context.now - context.seen->FirstSeen(key, context.now) < int64_t(rules->newHours) * 3600;
      }
      verdict = JudgeItem(*rules, context.source, words, isNew);
      if (verdict.hide) {
        ++r.hidden;
        continue;
      }
      if (verdict.notify && context.seen && !context.seen->Notified(key)) {
        context.seen->MarkNotified(key, context.now);
        r.notices.push_back({PlainHeadline(fields.headline), UsableLink(fields.link, context.source)});
      }
    }
    if (o.maxNews > 0 && shown >= o.maxNews) continue;
    ++shown;
    std::string item;
    const std::string link = UsableLink(fields.link, context.source);
    if (!link.empty()) item += "<a href=\"" + link + "\">";
    // Bold would end the item's colour where it closes: a coloured
    // headline is plain.
    if (verdict.colour >= 0)
      AppendTextCodes(item, PlainHeadline(fields.headline), context.mapCode);
    else
      AppendHeadline(item, fields.headline, context.mapCode);
    // A description that only repeats the headline adds nothing.
    if (o.showDescription && !fields.description.empty() && fields.description[0] != '-' &&
        fields.description != fields.headline) {
      item += ": ";
      AppendTextCodes(item, fields.description, context.mapCode);
    }
    if (!link.empty()) item += "</a>";
    if (verdict.colour >= 0) {
      char colour[32];
      std::snprintf(colour, sizeof colour, "<color=0x%06X>", unsigned(verdict.colour) & 0xFFFFFFu);
      item = colour + item + "</color>";
    }
    (verdict.first ? leading : rest) += item + '\n';
  }
  out += leading;
  out += rest;
  if (r.hidden > 0) log(std::to_string(r.hidden) + " items hidden by rules");
  log("conversion ok, " + std::to_string(r.entries) + " entries");
  r.outcome = ConvertOutcome::kFeed;
}

std::string InFolder(const std::string& folder, const char* name) { return folder + "/" + name; }

}  // namespace

bool LooksLikeFeed(std::string_view text) {
  if (LooksLikeJsonFeed(text)) return true;
  bool feed = false;
  size_t start = 0;
  for (int line = 0; line < 100 && start < text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(start, std::min<size_t>(end - start, 998));
    for (const char* mark : {"<rss", "<?xml ", "<RSS", "<?XML ", "<rdf:RDF", "<feed>", "<feed "})
      if (l.find(mark) != std::string_view::npos) feed = true;
    if (l.find("<html") != std::string_view::npos || l.find("<HTML") != std::string_view::npos) feed = false;
    start = end + 1;
  }
  return feed;
}

ConvertResult ConvertText(std::string_view download, const ConvertContext& context, FeedConversionRecord& state) {
  const auto log = [&](const std::string& line) {
    if (context.log) context.log(line);
  };
  ConvertResult r;
  if (context.options.updateFastOnce && !state.onceShown && !LetThrough(download, r, state, log)) return r;
  if (download.size() > kConvertInputMax) {
    log("download of " + std::to_string(download.size()) + " bytes, converting the first " +
        std::to_string(kConvertInputMax));
    download = download.substr(0, kConvertInputMax);
  }
  // Byte-order marks say the encoding; UTF-16 becomes UTF-8 before anything
  // else looks at the text.
  std::string document;
  bool transcoded = false;
  auto startsWith = [&](const char* bom, size_t n) { return download.size() >= n && download.compare(0, n, bom, n) == 0; };
  if (startsWith("\xEF\xBB\xBF", 3)) {
    document.assign(download.substr(3));
    transcoded = true;
  } else if (startsWith("\xFF\xFE", 2) || startsWith("\xFE\xFF", 2)) {
    document = kivo::core::utf16_to_utf8(download.substr(2), download[0] == '\xFE');
    transcoded = true;
  } else {
    document.assign(download);
  }
  // "<rss:item>", "<atom:entry>": read like the elements without a prefix.
  if (document.find("xmlns:") != std::string::npos) document = UnprefixFeedElements(document);
  if (LooksLikeJsonFeed(document)) {
    std::string rss, error;
    if (JsonFeedToRss(document, rss, error)) {
      log("is JSON Feed");
      ConvertFeed(std::move(rss), true, context, r, log);
      return r;
    }
    log("JSON Feed not read (" + error + "), shown as text");
  } else if (LooksLikeFeed(document)) {
    ConvertFeed(std::move(document), transcoded, context, r, log);
    return r;
  }
  r.currentText = ToCharacterCodes(document, context.mapCode);
  r.outcome = ConvertOutcome::kText;
  return r;
}

ConvertResult ConvertDownloadIn(const std::string& folder, const ConvertContext& context,
                                FeedConversionRecord& state) {
  std::remove(InFolder(folder, kColourFile).c_str());
  const std::string download = InFolder(folder, kDownloadFile);
  const long long size = kvfile_size(download.c_str());
  std::string bytes;
  if (size < 0 || !kvfile_read(bytes, download.c_str(), size_t(std::min<long long>(size, kConvertInputMax + 1)))) {
    if (context.log) context.log("no download to convert");
    return {};
  }
  ConvertResult r = ConvertText(bytes, context, state);
  state.unsavedText.reset();
  state.unsavedError = 0;
  auto write = [&](const char* name, const std::string& text) {
    const std::string path = InFolder(folder, name);
    if (kvfile_writetext(text, path.c_str())) return;
    const int error = kvfile_last_error();
    if (context.log) context.log(std::string("could not write ") + name + ": " + WriteErrorText(error));
    if (std::string_view(name) == kConvertedTextFile) {
      std::remove(path.c_str());
      state.unsavedText = text;
      state.unsavedError = error;
    }
  };
  switch (r.outcome) {
    case ConvertOutcome::kMissing:
    case ConvertOutcome::kHeldBack:
      break;
    case ConvertOutcome::kFeed:
      write(kConvertedFile1, r.converted1);
      write(kConvertedFile2, r.converted2);
      write(kItemsFile, r.items);
      write(kTitlesFile, r.titles);
      write(kLinksFile, r.links);
      write(kDescriptionsFile, r.descriptions);
      write(kConvertedTextFile, r.currentText);
      break;
    case ConvertOutcome::kUnchanged:
    case ConvertOutcome::kText:
      write(kConvertedTextFile, r.currentText);
      break;
  }
  return r;
}

ConvertResult ConvertDownload(const std::string& source) {
  const TickerSettingsRecord& s = TickerSettings;
  ConvertContext context;
  context.source = source;
  context.options.showTitle = s.showTitle != 0;
  context.options.showDescription = s.showDescription != 0;
  context.options.titleColor = s.titleColor;
  context.options.maxNews = s.maxNews;
  context.options.updateFastOnce = s.updateFastOnce != 0;
  context.mapCode = [](char32_t c) { return CodeForUnicode(uint32_t(c)); };
  context.log = [](const std::string& line) { LogLine("%s", line.c_str()); };
  const RuleSet& rules = TickerRules();
  context.rules = &rules;
  // Items are remembered only while a rule asks about their age or
  // notifies about them.
  if (rules.HasAction(RuleAction::markNew) || rules.HasAction(RuleAction::notify)) {
    context.seen = &TickerSeenItems();
    context.now = int64_t(std::time(nullptr));
  }
  ConvertResult r = ConvertDownloadIn(AppData(), context, FeedConversion);
  if (context.seen) SaveSeenItems();
  if (FeedConversion.unsavedText)
    ShowStatus("%s", WriteFailureStatus(InAppData(kConvertedTextFile), FeedConversion.unsavedError).c_str());
  FeedConversion.feedTitle = r.feedTitle;
  if (!r.feedTitle.empty())
    SetSourceTitle(source, kivo::core::utf8_to_cp1252(r.feedTitle, '_'));
  // A change that show-only-once lets through while the line hides in the
  // notification area is to bring the line back: a step of the desktop
  // placement, which is not written yet.
  return r;
}
