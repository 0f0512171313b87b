#include "ticker/content/download_thread.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "ticker/content/access_refusal.h"
#include "ticker/content/feed_convert.h"
#include "ticker/content/feed_discovery.h"
#include "ticker/content/fetch_policy.h"
#include "ticker/content/request_identity.h"
#include "ticker/core/credentials_mask.h"
#include "ticker/core/state.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/services/services.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string Stamp(const kivo::core::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                t.second);
  return text;
}

// The source and the start and end of the job: the report's time line.
std::string TimeLine(const std::string& source, const kivo::core::LocalTime& start) {
  return source + "\r\n" + Stamp(start) + " - " + Stamp(kivo::core::local_time_now()) + "\r\n";
}

std::string LocalPath(const std::string& source) {
  if (source.rfind("file://", 0) != 0) return source;
  std::string path = source.substr(7);
  if (path.rfind("localhost/", 0) == 0) path.erase(0, 9);
  return path;
}

// The kept copy of one source: its answer and what the server said about
// it (ETag, Last-Modified) for the next conditional request.
struct CachedCopy {
  std::string body, meta, policy;  // file names
  std::string etag, lastModified;
  bool present = false;
};

CachedCopy FindCopy(const std::string& cacheFolder, const std::string& source) {
  CachedCopy copy;
  if (cacheFolder.empty()) return copy;
  // FNV-1a names the files; the source in the meta file tells collisions apart.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : source) hash = (hash ^ c) * 1099511628211ull;
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  copy.body = cacheFolder + "/" + name + ".body";
  copy.meta = cacheFolder + "/" + name + ".meta";
  copy.policy = cacheFolder + "/" + name + ".policy";
  std::string meta;
  if (!kvfile_readtext(meta, copy.meta.c_str()) || !kvfile_exists(copy.body.c_str())) return copy;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= meta.size() && lines.size() < 3) {
    size_t end = meta.find('\n', start);
    if (end == std::string::npos) end = meta.size();
    lines.push_back(meta.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 3 || lines[0] != source) return copy;
  copy.etag = lines[1];
  copy.lastModified = lines[2];
  copy.present = true;
  return copy;
}

// Keeps at most kFeedCacheEntriesMax copies and kFeedCacheBytesMax bytes,
// dropping the copies used longest ago.
void TrimCache(const std::string& cacheFolder) {
  struct Entry {
    fs::path body;
    fs::file_time_type used;
    uintmax_t size;
  };
  std::vector<Entry> entries;
  std::error_code ec;
  const auto staleBefore = fs::file_time_type::clock::now() - std::chrono::seconds(2 * kServerTimeMaxSeconds);
  for (const auto& e : fs::directory_iterator(cacheFolder, ec)) {
    // The state of a source that was never kept: gone once it cannot matter.
    if (e.path().extension() == ".policy" && e.last_write_time(ec) < staleBefore &&
        !fs::exists(fs::path(e.path()).replace_extension(".body"), ec))
      fs::remove(e.path(), ec);
    if (e.path().extension() != ".body") continue;
    entries.push_back({e.path(), e.last_write_time(ec), e.file_size(ec)});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used > b.used; });
  uintmax_t total = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    total += entries[i].size;
    if (i < size_t(kFeedCacheEntriesMax) && total <= uintmax_t(kFeedCacheBytesMax)) continue;
    fs::remove(entries[i].body, ec);
    fs::path meta = entries[i].body;
    fs::remove(meta.replace_extension(".meta"), ec);
    fs::remove(meta.replace_extension(".policy"), ec);
  }
}

// A validator as it is kept and sent back: printable ASCII only, at most
// kValidatorMax characters; any other value is not kept (the next request
// then asks without it rather than being refused for good).
std::string PrintableValidator(const std::string& value) {
  if (value.size() > kValidatorMax) return {};
  for (unsigned char c : value)
    if (c < 0x20 || c > 0x7E) return {};
  return value;
}

void StoreCopy(const CachedCopy& copy, const std::string& cacheFolder, const std::string& source,
               const std::string& download, const kvhttp_exchange& exchange) {
  if (cacheFolder.empty() || !kvmkdir(cacheFolder.c_str())) return;
  std::string head;
  // A portal's or server's page in place of a feed must not replace the
  // feed's good copy.
  if (copy.present) {
    std::string kept, fresh;
    kvfile_read(kept, copy.body.c_str(), size_t(std::min<long long>(kvfile_size(copy.body.c_str()), 4096)));
    kvfile_read(fresh, download.c_str(), size_t(std::min<long long>(kvfile_size(download.c_str()), 4096)));
    if (LooksLikeFeed(kept) && !LooksLikeFeed(fresh)) return;
  }
  if (!kvfile_copy(download.c_str(), copy.body.c_str())) return;
  kvfile_writetext(source + "\n" + PrintableValidator(kvhttp_header(exchange.response_headers, "ETag")) + "\n" +
                       PrintableValidator(kvhttp_header(exchange.response_headers, "Last-Modified")) + "\n",
                   copy.meta.c_str());
  TrimCache(cacheFolder);
}

// Uses the kept copy as the download; marks it as used just now.
bool UseCopy(const CachedCopy& copy, const std::string& download) {
  if (!copy.present || !kvfile_copy(copy.body.c_str(), download.c_str())) return false;
  std::error_code ec;
  fs::last_write_time(copy.body, fs::file_time_type::clock::now(), ec);
  return true;
}

// How old the kept copy is, for the report: "(fetched 12 minutes ago)".
std::string CopyAge(const CachedCopy& copy) {
  std::error_code ec;
  const auto when = fs::last_write_time(copy.meta, ec);
  if (ec) return "";
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(fs::file_time_type::clock::now() - when).count();
  return " (fetched " + std::to_string(std::max<long long>(0, minutes)) + " minutes ago)";
}

std::string ErrorText(const FetchJob& job) {
  const bool german = job.language == 1;
  if (job.source.find("vabrel_webfiles") != std::string::npos)
    return german ? "Fehler: Webfile f\xC3\xBCr " + job.webfileName + " nicht gefunden!"
                  : "Error: Webfile for " + job.webfileName + " not found!";
  const std::string source = MaskCredentials(job.source);
  return german ? "Fehler: URL " + source + " ist ung\xC3\xBCltig!" : "Error: URL " + source + " is invalid!";
}

// The first bytes of a file (for the refresh hints of a feed, a challenge
// page, a page's feed links).
std::string Head(const std::string& file, size_t bytes = 64 * 1024) {
  std::string head;
  const long long size = kvfile_size(file.c_str());
  if (size > 0) kvfile_read(head, file.c_str(), size_t(std::min<long long>(size, (long long)bytes)));
  return head;
}

// Without a request: the kept copy stands in while the source is fresh, its
// server asked to wait or it failed lately. False when the job must ask.
bool AnswerWithoutRequest(const FetchJob& job, const CachedCopy& copy, const FetchPolicy& policy,
                          FetchDecision decision, int64_t now, const std::string& download, FetchOutcome& out) {
  const int64_t secondsLeft = SecondsLeft(policy, decision, now);
  const std::string left = std::to_string(secondsLeft);
  std::string why;
  switch (decision) {
    case FetchDecision::kRequest:
      return false;
    case FetchDecision::kFresh:
      if (!UseCopy(copy, download)) return false;
      out.report += "[t] fresh for " + left + " s\r\n";
      out.ok = true;
      return true;
    case FetchDecision::kRetryAfter:
      why = "the server asked to wait, no request for " + left + " s\r\n";
      break;
    case FetchDecision::kBackingOff:
      why = std::to_string(policy.failures) + " failures in a row, no request for " + left + " s\r\n";
      break;
  }
  if (UseCopy(copy, download)) {
    out.report += "[t] " + why + "[t] using the last good copy" + CopyAge(copy) + "\r\n";
    out.ok = true;
  } else if (policy.lastStatus >= 400 && policy.lastStatus < 500 && policy.lastStatus != 429) {
    // The answer it gave last time still stands.
    out.report += "[t] " + why;
    std::string refusal = RefusalText(policy.lastStatus, {}, {}, job.language);
    kvfile_writetext(refusal.empty() ? ErrorText(job) : refusal, download.c_str());
    out.ok = true;
  } else {
    // Nothing to show: one line says why, and the same wait, which comes
    // back every few seconds in a single-source mode, is not logged again.
    out.report = "[t] read " + job.source + ": " + why;
    out.waitState = job.source + "\n" + std::to_string(int(decision)) + "\n" + std::to_string(now + secondsLeft);
  }
  return true;
}

// ---- The thread ------------------------------------------------------------

struct Shared {
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  bool pending = false;
  FetchJob job;
  uint64_t lastJob = 0;      // number of the latest job asked for
  uint64_t finishedJob = 0;  // number of the job downloadDone describes
  std::string report;
  std::string status;  // the status-line message of the last finished job
  std::string feedAddress;  // the feed found on the page of the last finished job
  bool waited = false;      // the last finished job made no request: its source waits
  // The wait last reported per source (FetchOutcome::waitState).
  std::map<std::string, std::string> waitsReported;
  std::atomic<bool> cancel{false};
  std::thread thread;
};

Shared& State() {
  static Shared shared;
  return shared;
}

void RunThread(std::string folder, DownloadPacing pacing) {
  Shared& s = State();
  const std::string cacheFolder = folder + "/" + kFeedCacheFolder;
  Clock::time_point notBefore = Clock::now();
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return s.stop || s.pending; });
    if (s.stop) return;
    // Pacing: not sooner than the pause after the previous job.
    if (s.wake.wait_until(lock, notBefore, [&] { return s.stop; })) return;
    if (!s.pending) continue;
    FetchJob job = s.job;
    const uint64_t number = s.lastJob;
    s.pending = false;
    s.cancel = false;
    TickerState.download.busy = true;
    TickerState.download.done = false;
    TickerState.download.ok = false;
    TickerState.handOver.downloadRequests = 0;
    lock.unlock();

    FetchOutcome outcome = FetchSource(job, folder, cacheFolder, &s.cancel);

    lock.lock();
    s.finishedJob = number;
    s.waited = !outcome.waitState.empty();
    if (!s.waited) {
      s.waitsReported.erase(job.source);
      s.report += outcome.report;
    } else if (std::string& reported = s.waitsReported[job.source]; reported != outcome.waitState) {
      reported = outcome.waitState;
      s.report += outcome.report;
    }
    if (s.waitsReported.size() > size_t(kFeedCacheEntriesMax)) s.waitsReported.clear();
    s.status = outcome.status;
    s.feedAddress = outcome.feedAddress;
    TickerState.download.ok = outcome.ok;
    TickerState.download.done = true;
    TickerState.download.busy = false;
    TickerState.handOver.downloadReportReady = true;
    // The main loop takes the result on its next turn: give it one now.
    kvwake();
    const int pause = outcome.cancelled ? 0 : outcome.ok ? pacing.afterJobMs : pacing.afterFailureMs;
    notBefore = Clock::now() + std::chrono::milliseconds(pause);
  }
}

}  // namespace

FetchOutcome FetchSource(const FetchJob& job, const std::string& folder, const std::string& cacheFolder,
                         const std::atomic<bool>* cancel) {
  FetchOutcome out;
  const std::string download = folder + "/" + kDownloadFile;
  const std::string note = folder + "/" + kDownloadNoteFile;
  std::remove(note.c_str());
  out.report = "[t] read " + job.source + "\r\n";
  const kivo::core::LocalTime start = kivo::core::local_time_now();
  const auto startClock = Clock::now();
  auto finish = [&](bool ok) {
    out.ok = ok;
    if (ok) kvfile_writetext(job.source + "\n" + Stamp(start), note.c_str());
    out.report = MaskCredentials(out.report);
    return out;
  };

  const std::string path = LocalPath(job.source);
  std::error_code ec;
  if (!path.empty() && !kvis_web_address(path) && fs::exists(path, ec)) {
    const size_t limit = kvhttp_getlimits().max_bytes;
    if (!fs::is_regular_file(path, ec)) {
      out.report += "[t] not a regular file\r\n";
      return finish(false);
    }
    if (fs::file_size(path, ec) > limit) {
      out.report += "[t] file larger than " + std::to_string(limit) + " bytes\r\n";
      return finish(false);
    }
    if (!kvfile_copy(path.c_str(), download.c_str())) {
      out.report += "[t] could not copy the file\r\n";
      return finish(false);
    }
    out.report += "[t] is a file\r\n";
    return finish(true);
  }

  const bool polite = kvis_web_address(job.source) && !cacheFolder.empty();
  const CachedCopy copy = kvis_web_address(job.source) ? FindCopy(cacheFolder, job.source) : CachedCopy();
  const int64_t now = PolicyNow();
  FetchPolicy policy = polite ? ReadPolicy(copy.policy) : FetchPolicy();
  // A page whose feed is known: the feed is fetched in its place.
  auto fetchFeed = [&](const std::string& feed) {
    FetchJob feedJob = job;
    feedJob.source = feed;
    feedJob.followFeedLinks = false;
    FetchOutcome inner = FetchSource(feedJob, folder, cacheFolder, cancel);
    // A feed that is gone (404, 410) is looked for on the page again next time.
    const FetchPolicy feedPolicy = polite ? ReadPolicy(FindCopy(cacheFolder, feed).policy) : FetchPolicy();
    if (polite && feedPolicy.failures > 0 && (feedPolicy.lastStatus == 404 || feedPolicy.lastStatus == 410)) {
      policy.feedAddress.clear();
      WritePolicy(policy, copy.policy);
    }
    out.report += inner.report;
    out.status = inner.status;
    out.cancelled = inner.cancelled;
    out.feedAddress = feed;
    return finish(inner.ok);
  };
  if (polite && job.followFeedLinks && !policy.feedAddress.empty()) {
    out.report += "[t] the feed of this page is " + policy.feedAddress + "\r\n";
    return fetchFeed(policy.feedAddress);
  }
  if (polite && AnswerWithoutRequest(job, copy, policy, DecideFetch(policy, now, job.userAsked), now, download, out))
    return finish(out.ok);
  // What the server said decides when it is asked next.
  auto remember = [&](bool success, long status, const std::vector<std::string>& headers) {
    if (!polite) return;
    if (success)
      NoteSuccess(policy, headers, Head(download), now);
    else
      NoteFailure(policy, status, headers, now);
    if (kvmkdir(cacheFolder.c_str())) WritePolicy(policy, copy.policy);
  };
  kvhttp_exchange exchange;
  exchange.cancel = cancel;
  exchange.user_agent = TickerUserAgent();
  exchange.request_headers.push_back(FeedAcceptHeader());
  if (copy.present) {
    // A kept validator the request would be refused for (written by an
    // older version, say) is left out: the plain request still gets the feed.
    for (const std::string& line : {"If-None-Match: " + PrintableValidator(copy.etag),
                                    "If-Modified-Since: " + PrintableValidator(copy.lastModified)}) {
      if (line.back() == ' ') continue;  // no value
      if (kvhttp_header_ok(line))
        exchange.request_headers.push_back(line);
      else
        out.report += "[t] conditional header left out\r\n";
    }
  }
  std::string transcript;
  const bool answered = kvhttpget(job.source.c_str(), download.c_str(), &transcript, &exchange);
  if (!answered) {
    if (cancel && cancel->load()) {
      out.cancelled = true;
      out.report += "[t] cancelled\r\n";
      return finish(false);
    }
    out.report += "[t] Error reading " + job.source + "\r\n" + transcript;
    remember(false, 0, {});
    if (UseCopy(copy, download)) {
      out.report += "[t] unreachable, using the last good copy" + CopyAge(copy) + "\r\n";
      return finish(true);
    }
    return finish(false);
  }
  const long status = exchange.status == 0 ? 200 : exchange.status;
  const long long msec =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - startClock).count();
  if (status == 200 || status == 304) {
    if (status == 304 && !UseCopy(copy, download)) {
      out.report += "[t] error\r\n" + TimeLine(job.source, start) + "StatusCode=304 without a kept copy\r\n";
      return finish(false);
    }
    out.report += status == 304 ? "[t] not modified, kept copy used\r\n" : "[t] ok\r\n";
    out.report += TimeLine(job.source, start) + std::to_string(std::max(0ll, kvfile_size(download.c_str()))) +
                  " bytes\r\n" + std::to_string(msec) + " msec\r\n1. attempt\r\n";
    if (status == 200 && job.followFeedLinks && kvis_web_address(job.source)) {
      const std::string page = Head(download, kDiscoveryWindow);
      if (LooksLikeHtmlPage(page)) {
        if (const std::optional<std::string> feed = DiscoverFeed(page, job.source)) {
          out.report += "[t] found feed " + *feed + " on " + job.source + "\r\n";
          policy.feedAddress = *feed;
          remember(true, status, exchange.response_headers);
          return fetchFeed(*feed);
        }
      }
    }
    if (status == 200 && kvis_web_address(job.source)) StoreCopy(copy, cacheFolder, job.source, download, exchange);
    remember(true, status, exchange.response_headers);
    return finish(true);
  }
  out.report += "[t] error\r\n" + TimeLine(job.source, start) + "StatusCode=" + std::to_string(status) + "\r\n";
  remember(false, status, exchange.response_headers);
  if (const std::string refusal = RefusalText(status, exchange.response_headers, Head(download), job.language);
      !refusal.empty()) {
    out.report += "[t] " + refusal + "\r\n";
    out.status = refusal;
    if (UseCopy(copy, download)) {
      out.report += "[t] using the last good copy" + CopyAge(copy) + "\r\n";
      return finish(true);
    }
    kvfile_writetext(refusal, download.c_str());
    return finish(true);
  }
  if (status >= 500 && UseCopy(copy, download)) {
    out.report += "[t] server error, using the last good copy" + CopyAge(copy) + "\r\n";
    return finish(true);
  }
  kvfile_writetext(ErrorText(job), download.c_str());
  return finish(true);
}

void StartDownloadThread(const std::string& folder, DownloadPacing pacing) {
  Shared& s = State();
  std::lock_guard lock(s.mutex);
  if (s.thread.joinable()) return;
  s.stop = false;
  s.pending = false;
  s.report.clear();
  s.waited = false;
  s.waitsReported.clear();
  TickerState.handOver.downloadReportReady = false;
  s.thread = std::thread(RunThread, folder, pacing);
}

void StopDownloadThread() {
  Shared& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (!s.thread.joinable()) return;
    s.stop = true;
    s.cancel = true;
  }
  s.wake.notify_all();
  s.thread.join();
  std::lock_guard lock(s.mutex);
  s.thread = std::thread();
  s.pending = false;
}

uint64_t RequestDownload(const FetchJob& job) {
  Shared& s = State();
  uint64_t number;
  {
    std::lock_guard lock(s.mutex);
    s.job = job;
    s.pending = true;
    number = ++s.lastJob;
    ++TickerState.handOver.downloadRequests;
  }
  s.wake.notify_all();
  return number;
}

void CancelDownload() {
  Shared& s = State();
  std::lock_guard lock(s.mutex);
  if (TickerState.download.busy) s.cancel = true;
}

uint64_t FinishedDownloadJob() {
  Shared& s = State();
  std::lock_guard lock(s.mutex);
  return s.finishedJob;
}

std::string TakeDownloadReport() {
  Shared& s = State();
  std::lock_guard lock(s.mutex);
  TickerState.handOver.downloadReportReady = false;
  std::string report;
  report.swap(s.report);
  return report;
}

std::string TakeDownloadStatus() {
  Shared& s = State();
  std::lock_guard lock(s.mutex);
  std::string status;
  status.swap(s.status);
  return status;
}

std::string TakeDiscoveredFeed() {
  Shared& s = State();
  std::lock_guard lock(s.mutex);
  std::string feed;
  feed.swap(s.feedAddress);
  return feed;
}

bool FinishedDownloadWaited() {
  Shared& s = State();
  std::lock_guard lock(s.mutex);
  return s.waited;
}
