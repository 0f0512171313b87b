// The items the ticker has seen ("seen.txt" in the application-data
// folder): an item's guid or link, the time it was first seen and whether
// it notified. It gives the rules "new" and "notify" their memory across
// restarts. At most kSeenItemsMax entries; the oldest go first. One line an
// entry: "SECONDS<TAB>FLAGS<TAB>KEY", FLAGS "-" or "n" (notified). Main
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

constexpr const char* kSeenItemsFile = "seen.txt";
constexpr size_t kSeenItemsMax = 20000;
constexpr size_t kSeenKeyMax = 2000;
constexpr size_t kSeenFileMax = size_t(8) << 20;

class SeenItems {
 public:
  // Reads the store's text; malformed lines are dropped with one log line
  // for the file.
  void Load(std::string_view text, const std::function<void(const std::string&)>& log);
  std::string Text() const;

  // The time the item was first seen; an unknown key is noted as seen now.
  int64_t FirstSeen(const std::string& key, int64_t now);
  // Whether the item notified already; MarkNotified notes that it did.
  bool Notified(const std::string& key) const;
  void MarkNotified(const std::string& key, int64_t now);

  size_t size() const { return entries_.size(); }
  bool changed() const { return changed_; }
  void ClearChanged() { changed_ = false; }

 private:
  struct Entry {
    int64_t firstSeen = 0;
    bool notified = false;
    uint64_t order = 0;  // insertion order: ties of time are dropped oldest first
  };
  void DropOldest();
  std::unordered_map<std::string, Entry> entries_;
  uint64_t nextOrder_ = 0;
  bool changed_ = false;
};

// The key of an item: its guid, else its link, else its headline.
std::string SeenKey(std::string_view guid, std::string_view link, std::string_view headline);

// The ticker's store, loaded from AppData at first use; SaveSeenItems
// writes it back (atomically) when it changed.
SeenItems& TickerSeenItems();
void SaveSeenItems();
