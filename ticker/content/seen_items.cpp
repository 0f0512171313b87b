#include "ticker/content/seen_items.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/write_failure.h"
#include "toolkit/core/environment/environment.h"

void SeenItems::Load(std::string_view text, const std::function<void(const std::string&)>& log) {
  entries_.clear();
  nextOrder_ = 0;
  changed_ = false;
  size_t bad = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    const size_t tab1 = line.find('\t');
    const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos || tab1 == 0 || tab1 > 20 || tab2 + 1 >= line.size() ||
        line.size() - tab2 - 1 > kSeenKeyMax) {
      ++bad;
      continue;
    }
    const std::string number(line.substr(0, tab1));
    char* stop = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(number.c_str(), &stop, 10);
    const std::string_view flags = line.substr(tab1 + 1, tab2 - tab1 - 1);
    if (errno != 0 || *stop != '\0' || seconds < 0 || (flags != "-" && flags != "n")) {
      ++bad;
      continue;
    }
    Entry& e = entries_[std::string(line.substr(tab2 + 1))];
    e.firstSeen = seconds;
    e.notified = flags == "n";
    e.order = nextOrder_++;
  }
  if (bad > 0 && log) log(std::string(kSeenItemsFile) + ": " + std::to_string(bad) + " malformed lines dropped");
  if (entries_.size() > kSeenItemsMax) DropOldest();
}

std::string SeenItems::Text() const {
  std::vector<const std::pair<const std::string, Entry>*> sorted;
  sorted.reserve(entries_.size());
  for (const auto& e : entries_) sorted.push_back(&e);
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->second.order < b->second.order; });
  std::string text;
  for (const auto* e : sorted) {
    text += std::to_string(e->second.firstSeen);
    text += e->second.notified ? "\tn\t" : "\t-\t";
    text += e->first;
    text += '\n';
  }
  return text;
}

void SeenItems::DropOldest() {
  std::vector<std::pair<std::pair<int64_t, uint64_t>, const std::string*>> byAge;
  byAge.reserve(entries_.size());
  for (const auto& [key, e] : entries_) byAge.push_back({{e.firstSeen, e.order}, &key});
  const size_t excess = entries_.size() - kSeenItemsMax;
  std::nth_element(byAge.begin(), byAge.begin() + std::ptrdiff_t(excess), byAge.end());
  std::vector<std::string> gone;
  for (size_t i = 0; i < excess; ++i) gone.push_back(*byAge[i].second);
  for (const std::string& key : gone) entries_.erase(key);
  changed_ = true;
}

int64_t SeenItems::FirstSeen(const std::string& key, int64_t now) {
  const auto it = entries_.find(key);
  if (it != entries_.end()) return it->second.firstSeen;
  Entry& e = entries_[key];
  e.firstSeen = now;
  e.order = nextOrder_++;
  changed_ = true;
  if (entries_.size() > kSeenItemsMax) DropOldest();
  return now;
}

bool SeenItems::Notified(const std::string& key) const {
  const auto it = entries_.find(key);
  return it != entries_.end() && it->second.notified;
}

void SeenItems::MarkNotified(const std::string& key, int64_t now) {
  FirstSeen(key, now);
  const auto it = entries_.find(key);
  if (it == entries_.end() || it->second.notified) return;
  it->second.notified = true;
  changed_ = true;
}

std::string SeenKey(std::string_view guid, std::string_view link, std::string_view headline) {
  std::string key(!guid.empty() ? guid : !link.empty() ? link : headline);
  for (char& c : key)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  if (key.size() > kSeenKeyMax) key.resize(kSeenKeyMax);
  return key;
}

namespace {

struct SeenStoreRecord {
  SeenItems items;
  std::string folder;  // where it was loaded from; empty: not loaded
};
SeenStoreRecord SeenStore;

}  // namespace

SeenItems& TickerSeenItems() {
  if (SeenStore.folder != AppData()) {
    SeenStore.folder = AppData();
    std::string text;
    const std::string path = InAppData(kSeenItemsFile);
    bool truncated = false;
    if (kvfile_exists(path.c_str()) && !kvfile_read_regular(text, path.c_str(), kSeenFileMax, &truncated))
      LogLine("%s could not be read", kSeenItemsFile);
    if (truncated) LogLine("%s is longer than %zu bytes, the rest is ignored", kSeenItemsFile, kSeenFileMax);
    SeenStore.items.Load(text, [](const std::string& line) { LogLine("%s", line.c_str()); });
  }
  return SeenStore.items;
}

void SaveSeenItems() {
  SeenItems& items = TickerSeenItems();
  if (!items.changed()) return;
  const std::string path = InAppData(kSeenItemsFile);
  if (!kvfile_writetext(items.Text(), path.c_str())) {
    LogLine("could not write %s: %s", kSeenItemsFile, WriteErrorText(kvfile_last_error()).c_str());
    return;
  }
  items.ClearChanged();
}
