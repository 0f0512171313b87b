// The download thread: fetches one source at a time into "rss4" (a file
// copy for local sources, the toolkit's download otherwise), keeps every
// source's last good answer for conditional requests and for when the
// source cannot be reached, and reports through TickerState flags and a
// report text. The Start/Stop/Request/Cancel/Take functions are for the
// main thread; FetchSource runs on whichever one thread calls it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Files in the download folder (AppData).
constexpr const char* kDownloadFile = "rss4";         // the answer of the last job
constexpr const char* kDownloadNoteFile = "rss_url4";  // its source and start time
// The last good answers, one pair of files per source (".body", ".meta").
constexpr const char* kFeedCacheFolder = "feedcache";
constexpr int kFeedCacheEntriesMax = 200;
constexpr long long kFeedCacheBytesMax = 64ll << 20;
// A server's validator (ETag, Last-Modified) is kept only when it is
// printable ASCII of at most this many characters.
constexpr size_t kValidatorMax = 1000;

// One job: the source and what the error text of a failed webfile or
// address needs.
struct FetchJob {
  std::string source;
  int language = 0;          // 1: German error texts
  std::string webfileName;   // named in the error text of a missing webfile
  bool userAsked = false;    // the user asked for this source: its copy's freshness
                             // and the back-off are not waited for (a Retry-After is)
  bool followFeedLinks = true;  // a page's feed link is followed (feed_discovery.h)
};

struct FetchOutcome {
  bool ok = false;       // "rss4" holds the answer (or the error text, or the last good copy)
  bool cancelled = false;
  std::string report;    // the job's report lines, each ended by "\r\n"
  std::string status;    // a message for the status line, empty when none
  std::string feedAddress;  // the source was a page: the address of its feed, which was fetched
  // No request was made and nothing stands in for the answer (a source
  // backing off or told to wait, without a kept copy): the source and what
  // it waits for until when. The thread reports the same wait once.
  std::string waitState;
};

// Fetches one source into folder/rss4 as a job of the thread does. A source
// naming an existing regular file (a "file://" address too) is copied;
// anything else is downloaded. With a cache folder, a web source's last
// good answer is kept there, asked for conditionally, and used when the
// source cannot be reached or its server fails (5xx). An answer other than
// 200 (or 304) puts a one-line error text into "rss4". With a cache folder
// the source is also asked politely (fetch_policy.h): no request while its
// copy is fresh, while its server asked to wait or after failures, the kept
// copy standing in. Passwords in addresses never reach the report. A web
// page that names a feed in its head has that feed fetched in its place
// (once found, the page is not asked again).
FetchOutcome FetchSource(const FetchJob& job, const std::string& folder, const std::string& cacheFolder,
                         const std::atomic<bool>* cancel = nullptr);

// Pauses of the thread: after a job, before the next may start (longer after
// a failure, so that an unreachable source is not hammered).
struct DownloadPacing {
  int afterJobMs = 2000;
  int afterFailureMs = 3000;
};

// Starts the thread for the download folder (AppData); it runs until
// StopDownloadThread. Main thread, once at start-up.
void StartDownloadThread(const std::string& folder, DownloadPacing pacing = {});
// Abandons a running transfer and ends the thread. Main thread (shut-down).
void StopDownloadThread();
// Hands a job to the thread (the latest wins when several wait) and
// returns its number. Increases TickerState.handOver.downloadRequests.
uint64_t RequestDownload(const FetchJob& job);
// Abandons the running job; its result will carry its own number, which
// no one waits for any more.
void CancelDownload();
// The number of the job whose result downloadDone and downloadOk describe.
uint64_t FinishedDownloadJob();
// The report lines the thread left since the last call (empty if none);
// clears TickerState.handOver.downloadReportReady.
std::string TakeDownloadReport();
// The status-line message of the last finished job (empty if none); cleared
// by the call.
std::string TakeDownloadStatus();
// The feed found on the page of the last finished job (empty if none);
// cleared by the call.
std::string TakeDiscoveredFeed();
// Whether the last finished job made no request because its source waits
// (FetchOutcome::waitState): the cycle then adds no "Error." of its own.
bool FinishedDownloadWaited();
