// OPML import and export of the feed list ("feeds.txt"), for the command
// line (-importopml=, -exportopml=) and the settings window's feeds page.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ticker/content/feed_list.h"

// OPML files larger than this are refused; at most this many outlines are
// read.
constexpr size_t kOpmlFileMax = size_t(4) << 20;
constexpr size_t kOpmlOutlinesMax = 5000;

struct OpmlImportResult {
  bool ok = false;       // the file was read and the list saved
  int added = 0;         // new entries, appended to the list, active
  int ignored = 0;       // outlines with an address that is not http(s) or file, or a duplicate
  std::string error;     // why it failed (English, for the log and standard error)
  std::vector<std::string> sources;  // the sources of the added entries
};

// The feeds of an OPML document as list entries (address and " [title]"):
// http and https addresses as they are, file addresses as local paths;
// other outlines are counted in ignored.
std::vector<FeedEntry> ParseOpml(std::string_view document, int& ignored);
// An OPML 2.0 document with one outline per entry of the list.
std::string FormatOpml(const std::vector<FeedEntry>& entries);

// Appends the feeds of an OPML file that the list does not hold yet.
OpmlImportResult ImportOpml(const std::string& file);
// Writes the whole list as an OPML file; false (with error) when it fails.
bool ExportOpml(const std::string& file, std::string& error);
