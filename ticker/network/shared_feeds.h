// The shared feed file of client tickers: its format, and the client's poll that
// takes over its feed section when its version changes. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/core/environment/environment.h"

// The shared file in shareFolder, and the copy of its feed section in AppData.
constexpr const char* kSharedFeedFile = "orvalune_networkfeeds";
constexpr const char* kSharedFeedCopy = "rss";
// The end marker; a file without it is still being written.
constexpr const char* kSharedFeedEnd = "end of file.";
// The file is read up to this size (the download limit of a feed); a file
// whose end marker lies beyond it counts as incomplete.
constexpr size_t kSharedFeedMaxBytes = 5242880;
// Only the version line is read while the version stays the same.
constexpr size_t kSharedFeedHeadBytes = 1000;

// What a shared feed file says.
struct SharedFeedFile {
  long long version = 0;     // line 1
  long long updateFlag = 0;  // line 2: not 0 asks clients to show their next text at once
  bool complete = false;     // the end marker is there
  bool hasFeedSection = false;
  std::string feedSection;  // everything after the "<rss>" line, up to the end marker
  int feedColour = -1;      // "feedcolor=" RRGGBB; -1 for the standard text colour
};
SharedFeedFile ParseSharedFeedFile(std::string_view content);
// The version of a file from its first line alone.
long long SharedFeedVersion(std::string_view head);

// The client's state: the version taken last (-1: none yet, so the first
// poll always takes the file) and the colour of the shared feed.
struct SharedFeedsRecord {
  long long lastVersion = -1;
  int feedColour = -1;
};
extern SharedFeedsRecord SharedFeeds;

// shareFolder as a path (SharedFolderPath) + "/orvalune_networkfeeds".
std::string SharedFeedPath();

// Called at start and once a second while clientMode is on. When the file
// carries a version other than the last one taken: "remote updated" is
// logged; an incomplete file logs "file not ok!" and is tried again a second
// later; otherwise the feed section is copied to "rss" in AppData and its
// colour kept, and a set update flag ("update at once!") makes the line
// show its next text at once, brought back first when it is hidden in the
// notification area. A missing file does nothing.
void PollSharedFeeds();
