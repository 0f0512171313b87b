// The feed list "feeds.txt" in AppData: its reader and writer, the default
// list, the rotation (NextFeed), the titles learnt from feeds, the
// operations of the settings window's feeds page and the feed search
// address. Main thread only.
#pragma once

#include <string>
#include <vector>

constexpr const char* kFeedListFile = "feeds.txt";
// A line of "feeds.txt" is read up to this many characters; the rest of a
// longer line is ignored.
constexpr size_t kFeedLineMax = 9998;
// A learnt title holds at most 99 characters, for a source of at most 249.
constexpr size_t kSourceTitleMax = 99;
constexpr size_t kTitledSourceMax = 249;
// The greeting feed that ships with the program (in DataDir), first in the
// default list.
constexpr const char* kGreetingFeedEnglish = "feeds/welcome_en.xml";
constexpr const char* kGreetingFeedGerman = "feeds/welcome_de.xml";

// One entry of the list: its text (the source, perhaps followed by " [" and
// the feed's title and "]") and its check mark.
struct FeedEntry {
  std::string text;
  bool active = true;
  bool operator==(const FeedEntry&) const = default;
};

struct FeedListRecord {
  int feedIndex = 0;           // the line NextFeed tries next
  bool titlesChanged = false;  // a title was learnt or changed since the list was saved
  bool listChanged = false;    // "feeds.txt" changed behind the feeds page (a page became its feed)
};
extern FeedListRecord FeedList;

// The source of an entry text: cut at " [" (the title) and at a line end.
std::string FeedSource(const std::string& text);
// The title part of an entry text (between " [" and the last "]"), empty
// when it has none.
std::string FeedTitle(const std::string& text);

// The entries of "feeds.txt" (created with the default list when missing).
// A line is "N,SOURCE" with N not 0 for an active source; a line without a
// comma that names an address or a path counts as an active source, any
// other line is skipped (and the lines after it still count).
std::vector<FeedEntry> LoadFeedList();
// Writes the entries to "feeds.txt": empty texts are left out; a text
// without a title gets the title learnt for its source, if any. False when
// the file could not be written.
bool SaveFeedList(const std::vector<FeedEntry>& entries);

// Creates "feeds.txt" with the default list when it does not exist: the
// greeting feed, then the public news feeds of the interface language
// (German: language 1). False when it is missing and cannot be created.
bool EnsureFeedList(int language);
std::vector<FeedEntry> DefaultFeedList(int language);

// The source of the next active line from FeedList.feedIndex on, starting
// again at the first line when the end is reached; empty when no line is
// active. feedIndex then names the line after the one chosen.
std::string NextFeed();

// The 1-based position of the first entry with this source, 0 if none.
int FeedPositionOf(const std::string& source);

// Learns or updates the title of a source (code page 1252 text; control
// characters and brackets that would break the list become "_").
void SetSourceTitle(const std::string& source, const std::string& title);
// The title learnt for a source, empty when none.
std::string SourceTitleOf(const std::string& source);

// Operations of the feeds page on entry g (0-based). Each saves the list;
// those that say so want the caller to restart the content cycle
// (RestartContentCycle) so that the entry is fetched next.
//
// "Read now" / double click: g is tried next and gets its check mark.
// Restart the cycle afterwards.
void ReadFeedNow(int g);
// "Delete entry".
void DeleteFeed(int g);
// "Move up" (-1) and "Move down" (+1): returns the entry to mark, g when
// nothing moved (first entry up, last entry down).
int MoveFeed(int g, int direction);
// Adds a source as a new active last entry, tried next; only its first
// line counts and blanks around it go. Returns its index, -1 when the text
// is empty. Restart the cycle afterwards.
int AddFeedSource(const std::string& text);
// A page's feed was found (feed_discovery.h): every entry of the page names
// the feed instead, keeping its check mark (the feed's title is learnt when
// it is converted); when the list holds the feed already, the page's entry
// goes. False when the list holds no such page or was not changed; true
// sets FeedList.listChanged.
bool ReplacePageWithFeed(const std::string& page, const std::string& feed);

// The entries of the feeds page's context menu (returns 1 to 5).
const char* FeedMenuText(int language);
// The filter of the file dialog that adds a file.
constexpr const char* kFeedFileFilter =
    "open,filter=*.txt;*.htm;*.html;*.xml;*.rss|Supported files,filter=*.*|All files";

// The web search for feeds about the typed words (code page 1252 text):
// blanks become "+", everything else outside letters and digits is sent as
// percent escapes of its UTF-8 bytes.
std::string FeedSearchAddress(const std::string& words, int language);
