// Desktop notifications about new headlines (org.freedesktop.Notifications
// on the session bus): the headline as summary, the source's title as body,
// the program icon, an action "open" that opens the headline's link. At
// most one notification per source and cycle: several new headlines make
// one ("3 new headlines from ..."). Without a notification service one log
// line per run, nothing else. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct NewsItem {
  std::string headline;  // UTF-8
  std::string link;
  bool operator==(const NewsItem&) const = default;
};

// The items of a "currenttext" (character codes; `toUnicode` gives the
// character of a code from 128 on): per line, the text of its first link
// and that link's address. At most kNewsItemsMax items, texts bounded.
constexpr size_t kNewsItemsMax = 200;
std::vector<NewsItem> NewsItemsOf(std::string_view currentText, uint32_t (*toUnicode)(int code));

// What one cycle of a source notifies: nothing the first time the source
// is seen (the items are remembered), then the items not seen before.
struct NewsMemory {
  bool primed = false;
  std::vector<NewsItem> seen;
};
std::vector<NewsItem> TakeNewItems(NewsMemory& memory, const std::vector<NewsItem>& items);

// The notification's summary and body for the new items of a source.
struct NotificationText {
  std::string summary;
  std::string body;
  std::string link;  // the action "open" opens this
};
NotificationText NotificationFor(const std::vector<NewsItem>& fresh, const std::string& sourceTitle,
                                 int language);

// After a cycle converted its text: when the setting asks for it and the
// source is the first one, notifies about its new headlines.
void NotifyAboutNewItems(const std::string& source);

// Notifies about the items a keyword rule's "notify" picked from a source
// (whatever the setting for the first source says): one notification,
// grouped beyond one item like new headlines.
void NotifyAboutRuleMatches(const std::vector<NewsItem>& items, const std::string& source);
