#include "ticker/control/notifications.h"

#include <algorithm>
#include <map>

#include "ticker/content/feed_list.h"
#include "ticker/content/feed_convert.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/character_codes.h"
#include "ticker/core/code_table.h"
#include "ticker/display/link_opener.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/session_bus.h"

namespace {

using kivo::port::BusValue;

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr size_t kNotifyHeadlineMax = 300;
constexpr int kNotifyTimeoutMs = 3000;

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The value of href= in a tag: quoted or up to the next blank.
std::string HrefOf(std::string_view tag) {
  size_t at = tag.find("href=");
  if (at == std::string_view::npos) at = tag.find("HREF=");
  if (at == std::string_view::npos) return {};
  std::string_view v = tag.substr(at + 5);
  if (!v.empty() && (v[0] == '"' || v[0] == '\'')) {
    const char quote = v[0];
    v.remove_prefix(1);
    return std::string(v.substr(0, v.find(quote)));
  }
  return std::string(v.substr(0, v.find(' ')));
}

struct NotifierRecord {
  std::map<std::string, NewsMemory> memories;  // by source
  std::map<uint32_t, std::string> links;       // notification id -> link
  bool watching = false;
  bool missingLogged = false;
};
NotifierRecord Notifier;

uint32_t CodeToUnicode(int code) {
  const uint32_t u = UnicodeOfCode(code);
  return u ? u : uint32_t(code);
}

// The program icon as the notification's image-data (RGBA).
BusValue IconHint() {
  static std::vector<BusValue> cached;
  if (cached.empty()) {
    const std::string path = InDataDir("vabrel.xpm");
    kvpxmap icon;
    kvpxmap_init(&icon);
    std::string bytes;
    int w = 0, h = 0;
    if (kvgetpicturesizes(path.c_str(), &icon.width, &icon.height) && icon.width <= 256 && icon.height <= 256) {
      icon.format = KVPX_PALETTE8;
      if (kvpxmap_allocate(&icon) && kvpxmap_loadfromfile_xpm(&icon, path.c_str(), nullptr, 0, 0, -1, -1)) {
        w = icon.width;
        h = icon.height;
        const uint8_t* index = static_cast<const uint8_t*>(icon.data);
        for (int i = 0; i < w * h; ++i) {
          const uint32_t rgb = icon.palette[index[i]] & 0xFFFFFF;
          bytes += char(rgb >> 16);
          bytes += char((rgb >> 8) & 0xFF);
          bytes += char(rgb & 0xFF);
          bytes += char(index[i] == 255 ? 0 : 255);
        }
      }
    }
    kvpxmap_free(&icon);
    cached = {BusValue::Int(w), BusValue::Int(h), BusValue::Int(w * 4), BusValue::Flag(true), BusValue::Int(8),
              BusValue::Int(4), BusValue::Bytes(bytes)};
  }
  return BusValue::Struct(cached);
}

void WatchActions() {
  if (Notifier.watching) return;
  Notifier.watching =
      kvsession_bus().watch_signal("", kPath, kService, "ActionInvoked", [](const std::vector<BusValue>& values) {
        if (values.size() < 2 || values[0].type != 'u' || values[1].text != "open") return;
        const auto it = Notifier.links.find(uint32_t(values[0].number));
        if (it == Notifier.links.end()) return;
        // A link from a feed: only web addresses reach the opener.
        OpenLink(0, it->second, false);
      });
}

void Send(const NotificationText& text) {
  auto& bus = kvsession_bus();
  if (!bus.connect(nullptr)) return;
  WatchActions();
  std::vector<BusValue> hints = {BusValue::Entry(BusValue::Text("image-data"), BusValue::Variant(IconHint()))};
  std::vector<BusValue> actions;
  if (!text.link.empty()) actions = {BusValue::Text("open"), BusValue::Text("Open")};
  const std::string link = text.link;
  bus.call_async(kService, kPath, kService, "Notify",
                 {BusValue::Text("Vabrel"), BusValue::UInt(0), BusValue::Text(InDataDir("vabrel.xpm")),
                  BusValue::Text(text.summary), BusValue::Text(text.body), BusValue::Array("s", actions),
                  BusValue::Array("{sv}", hints), BusValue::Int(-1)},
                 kNotifyTimeoutMs, [link](const kivo::port::BusReply& reply) {
                   if (!reply.error.empty()) {
                     if (!Notifier.missingLogged) LogLine("notifications: %s", reply.error_text.c_str());
                     Notifier.missingLogged = true;
                     return;
                   }
                   if (!reply.values.empty() && reply.values[0].type == 'u') {
                     if (Notifier.links.size() > 100) Notifier.links.erase(Notifier.links.begin());
                     Notifier.links[uint32_t(reply.values[0].number)] = link;
                   }
                 });
}

bool IsFirstSource(const std::string& source) {
  if (TickerSettings.messageMode != kModeFeeds) return true;  // one source only
  for (const FeedEntry& e : LoadFeedList())
    if (e.active) return FeedSource(e.text) == source;
  return false;
}

}  // namespace

std::vector<NewsItem> NewsItemsOf(std::string_view text, uint32_t (*toUnicode)(int code)) {
  std::vector<NewsItem> items;
  size_t start = 0;
  while (start < text.size() && items.size() < kNewsItemsMax) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const size_t open = std::min(line.find("<a "), line.find("<A "));
    if (open == std::string_view::npos) continue;
    const size_t gt = line.find('>', open);
    if (gt == std::string_view::npos) continue;
    NewsItem item;
    item.link = HrefOf(line.substr(open, gt - open)).substr(0, kLinkAddressMax);
    size_t close = std::min(line.find("</a>", gt), line.find("</A>", gt));
    if (close == std::string_view::npos) close = line.size();
    bool inTag = false;
    size_t count = 0;
    const std::string_view inner = line.substr(0, close);
    for (size_t i = gt + 1; i < close && count < kNotifyHeadlineMax;) {
      // A wide code stands in the text as an escape of three bytes.
      const int c = NextCode(inner, i);
      if (c == '<') inTag = true;
      if (!inTag && c >= 32) {
        kivo::core::append_utf8(item.headline, char32_t(c < 128 ? uint32_t(c) : toUnicode(c)));
        ++count;
      }
      if (c == '>') inTag = false;
    }
    item.headline = Trimmed(item.headline);
    if (!item.headline.empty()) items.push_back(std::move(item));
  }
  return items;
}

std::vector<NewsItem> TakeNewItems(NewsMemory& memory, const std::vector<NewsItem>& items) {
  std::vector<NewsItem> fresh;
  if (memory.primed)
    for (const NewsItem& item : items)
      if (std::find(memory.seen.begin(), memory.seen.end(), item) == memory.seen.end()) fresh.push_back(item);
  memory.primed = true;
  memory.seen = items;
  return fresh;
}

NotificationText NotificationFor(const std::vector<NewsItem>& fresh, const std::string& sourceTitle, int language) {
  NotificationText text;
  if (fresh.empty()) return text;
  text.link = fresh[0].link;
  if (fresh.size() == 1) {
    text.summary = fresh[0].headline;
    text.body = sourceTitle;
  } else {
    text.summary = std::to_string(fresh.size()) +
                   (language == 1 ? " neue Schlagzeilen von " : " new headlines from ") + sourceTitle;
    text.body = fresh[0].headline;
  }
  return text;
}

void NotifyAboutNewItems(const std::string& source) {
  if (!TickerSettings.notifyFirstSource || !IsFirstSource(source)) return;
  std::string text;
  const std::string file = InAppData(kConvertedTextFile);
  const long long size = kvfile_size(file.c_str());
  if (size > 0) kvfile_read(text, file.c_str(), size_t(std::min<long long>(size, 4000000)));
  const std::vector<NewsItem> fresh =
      TakeNewItems(Notifier.memories[source], NewsItemsOf(text, [](int code) { return CodeToUnicode(code); }));
  if (fresh.empty()) return;
  std::string title = SourceTitleOf(source);
  if (title.empty()) title = source;
  Send(NotificationFor(fresh, title, TickerSettings.language));
}

void NotifyAboutRuleMatches(const std::vector<NewsItem>& items, const std::string& source) {
  if (items.empty()) return;
  std::string title = SourceTitleOf(source);
  if (title.empty()) title = source;
  LogLine("rules: notifying about %zu items of %s", items.size(), title.c_str());
  Send(NotificationFor(items, title, TickerSettings.language));
}
