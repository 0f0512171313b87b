// Feed conversion: turns a finished download ("rss4") into "currenttext",
// the input of the text assembly. Main thread only (ConvertDownloadIn may
// run on any one thread that owns the folder and the state it is given).
//
// RSS 2.0, RSS 1.0 (RDF), Atom and JSON feeds (json_feed.h) become one line per item: a link
// tag, the headline and, when wanted, ": " and the description. A UTF-16
// file and any other text (plain text, HTML) are copied with their
// characters turned into character codes. On the way entities are decoded,
// the feed's title is learnt and, when asked to, content that did not change
// is held back ("show only once"). The converter works on text patterns, in
// four passes whose results stay in the folder for anyone who wants to see
// why a feed shows what it shows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/core/character_codes.h"
#include "ticker/content/keyword_rules.h"

class SeenItems;

// The files of a conversion, in the folder of the download.
constexpr const char* kConvertedFile1 = "rss_converted1";  // after the first entity pass
constexpr const char* kConvertedFile2 = "rss_converted2";  // after the second entity pass
constexpr const char* kItemsFile = "rss_converted3";       // one line per item
constexpr const char* kTitlesFile = "rss_title";           // one headline per item
constexpr const char* kLinksFile = "rss_link";             // one link per item, empty when none
constexpr const char* kDescriptionsFile = "rss_description";
constexpr const char* kColourFile = "rss_color";           // deleted by every conversion; nothing writes it
constexpr const char* kConvertedTextFile = "currenttext";  // the result

// At most this much of a download is converted; a longer one is cut there.
constexpr size_t kConvertInputMax = size_t(16) << 20;
// The show-only-once check adds up at most this many bytes.
constexpr size_t kShowOnceSumMax = 10000000;
// Longest headline and description written (bytes of UTF-8, cut at a
// character), longest item looked at, longest feed title.
constexpr size_t kHeadlineMax = 9998;
constexpr size_t kDescriptionMax = 9998;
constexpr size_t kItemMax = 59998;
constexpr size_t kFeedTitleMax = 900;
constexpr size_t kGuidMax = 2000;

// Conversion state that lives across conversions (show only once).
struct FeedConversionRecord {
  std::optional<uint32_t> lastShownSum;  // byte sum of the download last let through
  int changeSeen = 0;                    // 1: a changed download was seen once and held back
  bool onceShown = false;  // a changed download was let through and is not shown yet;
                           // the main loop clears it after each rebuild
  std::string feedTitle;   // title of the feed converted last (UTF-8), empty if none
  // The converted text when "currenttext" could not be written (a full
  // disk): the text assembly takes it from here, so that the line shows it.
  std::optional<std::string> unsavedText;
  int unsavedError = 0;  // why "currenttext" could not be written
};
extern FeedConversionRecord FeedConversion;

// What a conversion reads of the settings.
struct FeedConvertOptions {
  bool showTitle = true;
  bool showDescription = true;
  int titleColor = -1;  // -1: the text colour
  int maxNews = 0;      // 0: every item
  bool updateFastOnce = false;
};

// How a conversion ended.
enum class ConvertOutcome {
  kMissing,      // there was no download: "currenttext" is left as it was
  kHeldBack,     // show only once: a change seen the first time, "currenttext" left as it was
  kUnchanged,    // show only once: the same download again, "currenttext" emptied
  kFeed,         // a feed, one line per item
  kText,         // any other text, copied as character codes
};

// An item a notify rule asks to be told about (UTF-8).
struct RuleNotice {
  std::string headline;
  std::string link;
};

struct ConvertResult {
  ConvertOutcome outcome = ConvertOutcome::kMissing;
  int hidden = 0;                   // items the rules left out
  std::vector<RuleNotice> notices;  // items to notify about, each noted as notified in the seen store
  int entries = 0;        // items of a feed
  std::string feedTitle;  // the feed's title (UTF-8), empty when none
  // Every intermediate text, for the files of the conversion.
  std::string converted1, converted2, items, titles, links, descriptions;
  std::string currentText;
};

struct ConvertContext {
  std::string source;   // the address or file the download came from (titles, relative links)
  FeedConvertOptions options;
  CodeMapper mapCode;   // the code table's CodeForUnicode
  std::function<void(const std::string&)> log;  // one log line per call; may be empty
  // The keyword rules; none: every item as it is. Items of a feed are
  // hidden, coloured and put first by them.
  const RuleSet* rules = nullptr;
  // The memory of items for "new" and "notify"; none: nothing is new and
  // nothing notifies. `now` is the time in seconds items are seen at.
  SeenItems* seen = nullptr;
  int64_t now = 0;
};

// Converts the bytes of a download. The show-only-once state is read and
// updated in `state`.
ConvertResult ConvertText(std::string_view download, const ConvertContext& context, FeedConversionRecord& state);

// Converts "rss4" in folder into "currenttext" there and writes the
// intermediate files. Returns how it ended. When "currenttext" cannot be
// written, the text is kept in state.unsavedText (the old file is removed so
// that no older text takes its place).
ConvertResult ConvertDownloadIn(const std::string& folder, const ConvertContext& context,
                                FeedConversionRecord& state);

// The ticker's conversion of "rss4" in AppData, downloaded for `source` (the
// source of the running cycle): with the settings, the code table
// (CodeForUnicode), the log and the feed list's titles.
ConvertResult ConvertDownload(const std::string& source);

// Whether a text (the beginning of a document is enough) is an RSS, RDF,
// Atom or JSON feed rather than an HTML page or plain text.
bool LooksLikeFeed(std::string_view text);
