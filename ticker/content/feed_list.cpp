#include "ticker/content/feed_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ticker/content/local_source_limit.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/write_failure.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/environment/environment.h"

FeedListRecord FeedList;

namespace {

struct SourceTitle {
  std::string source;
  std::string title;
};
// Titles learnt while converting feeds; lives as long as the process.
std::vector<SourceTitle> SourceTitles;
constexpr size_t kSourceTitlesMax = 10000;

struct DefaultFeed {
  const char* address;
  const char* title;
};

// Public news feeds over https, chosen for having kept their addresses for
// years.
constexpr DefaultFeed kEnglishFeeds[] = {
    {"https://feeds.bbci.co.uk/news/rss.xml", "BBC News"},
    {"https://www.theguardian.com/world/rss", "The Guardian: World news"},
    {"https://feeds.npr.org/1001/rss.xml", "NPR News"},
    {"https://rss.nytimes.com/services/xml/rss/nyt/HomePage.xml", "The New York Times"},
    {"https://www.aljazeera.com/xml/rss/all.xml", "Al Jazeera"},
    {"https://www.cbc.ca/webfeed/rss/rss-topstories", "CBC News"},
    {"https://www.abc.net.au/news/feed/51120/rss.xml", "ABC News (Australia)"},
    {"https://rss.dw.com/rdf/rss-en-all", "Deutsche Welle"},
    {"https://news.un.org/feed/subscribe/en/news/all/rss.xml", "UN News"},
};
constexpr DefaultFeed kGermanFeeds[] = {
    {"https://www.tagesschau.de/xml/rss2/", "tagesschau.de"},
    {"https://www.spiegel.de/schlagzeilen/index.rss", "DER SPIEGEL"},
    {"https://newsfeed.zeit.de/index", "ZEIT ONLINE"},
    {"https://rss.sueddeutsche.de/rss/Topthemen", "Süddeutsche Zeitung"},
    {"https://www.faz.net/rss/aktuell/", "FAZ.NET"},
    {"https://www.deutschlandfunk.de/nachrichten-100.rss", "Deutschlandfunk"},
    {"https://rss.dw.com/xml/rss-de-all", "Deutsche Welle"},
    {"https://www.heise.de/rss/heise-atom.xml", "heise online"},
    {"https://www.derstandard.at/rss", "derStandard.at"},
    {"https://www.nzz.ch/recent.rss", "NZZ"},
};

std::string ListPath() { return InAppData(kFeedListFile); }

std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

bool NamesASource(const std::string& text) {
  return text.find("://") != std::string::npos || text[0] == '/' || text[0] == '~' ||
         (text.size() > 2 && text[1] == ':' && (text[2] == '/' || text[2] == '\\'));
}

// Parses one line of "feeds.txt"; false for a line that is no entry.
bool ParseLine(std::string line, FeedEntry& entry) {
  line = line.substr(0, line.find_first_of("\r\n"));
  size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  if (digits > 0 && digits < line.size() && line[digits] == ',') {
    entry.active = line.find_first_not_of('0') < digits;
    entry.text = line.substr(digits + 1);
    return true;
  }
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || !NamesASource(trimmed)) return false;
  entry.active = true;
  entry.text = trimmed;
  return true;
}

std::vector<FeedEntry> ReadListFile() {
  std::vector<FeedEntry> entries;
  std::string text;
  if (!LocalSourceFits(ListPath(), kFeedListFile) || !kvfile_readtext(text, ListPath().c_str())) return entries;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    FeedEntry entry;
    if (ParseLine(text.substr(start, std::min(end - start, kFeedLineMax)), entry)) entries.push_back(entry);
    start = end + 1;
  }
  return entries;
}

// Text that must not break a line of the list nor its " [title]" part.
std::string ListSafe(std::string text, size_t max) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == '[' || c == ']') c = '_';
  if (text.size() > max) text.resize(max);
  return text;
}

}  // namespace

std::string FeedSource(const std::string& text) {
  std::string source = text.substr(0, text.find_first_of("\r\n"));
  return source.substr(0, source.find(" ["));
}

std::string FeedTitle(const std::string& text) {
  const std::string line = text.substr(0, text.find_first_of("\r\n"));
  const size_t open = line.find(" [");
  if (open == std::string::npos) return {};
  const size_t close = line.rfind(']');
  return line.substr(open + 2, close != std::string::npos && close > open ? close - open - 2 : std::string::npos);
}

std::vector<FeedEntry> DefaultFeedList(int language) {
  std::vector<FeedEntry> entries;
  const bool german = language == 1;
  entries.push_back({InDataDir(german ? kGreetingFeedGerman : kGreetingFeedEnglish) +
                         (german ? " [Willkommen bei Vabrel]" : " [Welcome to Vabrel]"),
                     true});
  const auto add = [&](const auto& feeds) {
    for (const DefaultFeed& f : feeds)
      entries.push_back({std::string(f.address) + " [" + kivo::core::utf8_to_cp1252(f.title, '_') + "]", true});
  };
  if (german)
    add(kGermanFeeds);
  else
    add(kEnglishFeeds);
  return entries;
}

bool EnsureFeedList(int language) {
  if (kvfile_exists(ListPath().c_str())) return true;
  return SaveFeedList(DefaultFeedList(language));
}

std::vector<FeedEntry> LoadFeedList() {
  EnsureFeedList(TickerSettings.language);
  return ReadListFile();
}

bool SaveFeedList(const std::vector<FeedEntry>& entries) {
  std::string text;
  for (const FeedEntry& e : entries) {
    const std::string entryText = e.text.substr(0, e.text.find_first_of("\r\n"));
    if (entryText.empty()) continue;
    const int mark = e.active ? 1 : 0;
    std::string title;
    if (entryText.find(" [") == std::string::npos) title = SourceTitleOf(entryText);
    text += std::to_string(mark) + "," + entryText + (title.empty() ? "" : " [" + title + "]") + "\n";
  }
  if (kvfile_writetext(text, ListPath().c_str())) return true;
  ShowWriteFailure(ListPath());  // the list on the disk stays as it was
  return false;
}

std::string NextFeed() {
  EnsureFeedList(TickerSettings.language);
  const std::vector<FeedEntry> entries = ReadListFile();
  int& index = FeedList.feedIndex;
  std::string chosen;
  for (int walk = 0; walk < 2 && chosen.empty(); ++walk) {
    if (walk == 1) index = 0;
    if (index < 0) index = 0;
    for (; index < int(entries.size()); ++index) {
      if (entries[size_t(index)].active) {
        chosen = FeedSource(entries[size_t(index)].text);
        break;
      }
    }
  }
  ++index;
  return chosen;
}

int FeedPositionOf(const std::string& source) {
  const std::vector<FeedEntry> entries = ReadListFile();
  for (size_t i = 0; i < entries.size(); ++i)
    if (FeedSource(entries[i].text) == source) return int(i) + 1;
  return 0;
}

void SetSourceTitle(const std::string& source, const std::string& title) {
  const std::string s = source.substr(0, kTitledSourceMax);
  const std::string t = ListSafe(title, kSourceTitleMax);
  for (SourceTitle& record : SourceTitles) {
    if (record.source != s) continue;
    if (record.title != t) {
      record.title = t;
      FeedList.titlesChanged = true;
    }
    return;
  }
  if (SourceTitles.size() >= kSourceTitlesMax) return;
  SourceTitles.push_back({s, t});
  FeedList.titlesChanged = true;
}

std::string SourceTitleOf(const std::string& source) {
  const std::string s = source.substr(0, kTitledSourceMax);
  for (const SourceTitle& record : SourceTitles)
    if (record.source == s) return record.title;
  return {};
}

bool ReplacePageWithFeed(const std::string& page, const std::string& feed) {
  if (page.empty() || feed.empty() || feed.find_first_of("\r\n[") != std::string::npos) return false;
  std::vector<FeedEntry> entries = ReadListFile();
  const bool known = std::any_of(entries.begin(), entries.end(),
                                 [&](const FeedEntry& e) { return FeedSource(e.text) == feed; });
  bool changed = false;
  for (FeedEntry& e : entries) {
    if (FeedSource(e.text) != page) continue;
    e.text = known ? std::string() : feed;  // an empty text is left out when saved
    changed = true;
  }
  if (!changed || !SaveFeedList(entries)) return false;
  FeedList.listChanged = true;
  return true;
}

void ReadFeedNow(int g) {
  std::vector<FeedEntry> entries = ReadListFile();
  if (g < 0 || g >= int(entries.size())) return;
  FeedList.feedIndex = g;
  if (!entries[size_t(g)].active) {
    entries[size_t(g)].active = true;
    SaveFeedList(entries);
  }
}

void DeleteFeed(int g) {
  std::vector<FeedEntry> entries = ReadListFile();
  if (g < 0 || g >= int(entries.size())) return;
  entries[size_t(g)].text.clear();
  SaveFeedList(entries);
}

int MoveFeed(int g, int direction) {
  std::vector<FeedEntry> entries = ReadListFile();
  const int other = g + (direction < 0 ? -1 : 1);
  if (g < 0 || g >= int(entries.size()) || other < 0 || other >= int(entries.size())) return g;
  std::swap(entries[size_t(g)], entries[size_t(other)]);
  SaveFeedList(entries);
  return other;
}

int AddFeedSource(const std::string& text) {
  const std::string source = Trim(text.substr(0, text.find_first_of("\r\n")));
  if (source.empty()) return -1;
  std::vector<FeedEntry> entries = ReadListFile();
  entries.push_back({source, true});
  SaveFeedList(entries);
  FeedList.feedIndex = int(entries.size()) - 1;
  return FeedList.feedIndex;
}

const char* FeedMenuText(int language) {
  return language == 1 ? "Eintrag l\xF6schen|Nach oben|Nach unten|Jetzt lesen|Eintrag \xF6" "ffnen"
                       : "Delete entry|Move up|Move down|Read now|Open entry";
}

std::string FeedSearchAddress(const std::string& words, int language) {
  std::string address = language == 1 ? "https://www.google.de/search?q=rss+feed+" : "https://www.google.com/search?q=rss+feed+";
  std::string utf8;
  for (unsigned char c : words) kivo::core::append_utf8(utf8, kivo::core::cp1252_to_unicode(c));
  for (unsigned char c : utf8) {
    if (c == ' ') {
      address += '+';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~') {
      address += char(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      address += escape;
    }
  }
  return address;
}
