// The feed of an address the user adds to the feed list, looked up at once:
// a site's page (pasted, or imported from an OPML file) that names its feed
// becomes that feed in the list, with the feed's title, as soon as the
// answers are there, not only when the content cycle reaches the entry. An
// added feed learns its title the same way.
//
// The look-ups run on a thread of their own, one address after the other,
// within the download limits, so that the settings window never waits for a
// server: the entry shows the page until its feed is known. The main thread
// starts them and takes their results on a later turn; the worker touches
// only its own jobs, which the main thread reads after joining it.
#pragma once

#include <atomic>
#include <string>
#include <vector>

// The work file of the look-ups in AppData (removed after each).
constexpr const char* kFeedProbeFile = "rss_probe";
// At most this many addresses wait for a look-up; those beyond are left to
// the content cycle, which finds a page's feed when it reads the page.
constexpr size_t kFeedProbesWaitingMax = 100;
// Of an added feed this much is read for its title.
constexpr size_t kFeedProbeTitleWindow = size_t(1) << 20;

// What one look-up found.
struct FeedProbeResult {
  std::string page;   // the address as it was added
  std::string feed;   // the feed the page names (it answered as a feed); empty if none
  std::string title;  // the title (UTF-8) of the feed, or of the address itself when it is a feed
  std::vector<std::string> log;  // lines for the log
};

// One look-up, into workFile: asks the address; an HTML page's feed link
// (feed_discovery.h) is followed once and kept when it answers with a feed.
// Any thread.
FeedProbeResult ProbeAddress(const std::string& address, const std::string& workFile,
                             const std::atomic<bool>* cancel = nullptr);

// Main thread. Looks up the web addresses among the sources just added
// (files are left alone); they wait while earlier look-ups run.
void ProbeAddedSources(const std::vector<std::string>& sources);
// The main loop's step (and, with `wait`, the tests'): the results of the
// finished look-ups go into the feed list (log "found feed FEED on PAGE";
// ReplacePageWithFeed; the titles learnt) and the waiting addresses are
// started. With `wait`, waits until none is left. Returns the number of
// entries that became their feed.
int FinishFeedProbes(bool wait);
bool FeedProbesRunning();
// Abandons the running look-ups and forgets the waiting ones (at exit, from
// the toolkit's exit hook).
void CancelFeedProbes();
