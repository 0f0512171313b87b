#include "ticker/content/feed_probe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "ticker/content/feed_convert.h"
#include "ticker/content/feed_discovery.h"
#include "ticker/content/feed_list.h"
#include "ticker/content/request_identity.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/text/text.h"

namespace {

// Asks for an address into file; true for a complete 200 answer.
bool Fetch(const std::string& address, const std::string& file, const std::atomic<bool>* cancel) {
  kvhttp_exchange exchange;
  exchange.cancel = cancel;
  exchange.user_agent = TickerUserAgent();
  exchange.request_headers.push_back(FeedAcceptHeader());
  if (!kvhttpget(address.c_str(), file.c_str(), nullptr, &exchange)) return false;
  return exchange.status == 0 || exchange.status == 200;  // ftp has no status
}

std::string Head(const std::string& file, size_t bytes) {
  std::string head;
  const long long size = kvfile_size(file.c_str());
  if (size > 0) kvfile_read(head, file.c_str(), size_t(std::min<long long>(size, (long long)bytes)));
  return head;
}

// The title of a feed, as the conversion reads it.
std::string FeedTitleOf(const std::string& text) {
  ConvertContext context;
  context.mapCode = [](char32_t) { return int('?'); };
  FeedConversionRecord state;
  return ConvertText(text, context, state).feedTitle;
}

// The look-ups of one batch on their thread.
class FeedProber {
 public:
  bool Running() const { return worker_.joinable(); }
  bool Done() const { return Running() && done_.load(); }
  void Wait() const {
    while (Running() && !done_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void Start(std::vector<std::string> addresses, std::string workFile) {
    results_.clear();
    for (std::string& address : addresses) results_.push_back({std::move(address), {}, {}, {}});
    done_ = false;
    cancel_ = false;
    worker_ = std::thread([this, workFile] {
      for (FeedProbeResult& r : results_) {
        if (cancel_) break;
        r = ProbeAddress(r.page, workFile, &cancel_);
      }
      std::remove(workFile.c_str());
      done_ = true;
    });
  }
  std::vector<FeedProbeResult> Finish() {
    if (worker_.joinable()) worker_.join();
    return std::move(results_);
  }
  void Cancel() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    results_.clear();
    waiting.clear();
  }

  std::vector<std::string> waiting;  // main thread only

 private:
  std::thread worker_;
  std::vector<FeedProbeResult> results_;
  std::atomic<bool> done_{true};
  std::atomic<bool> cancel_{false};
};

// Never destroyed: the toolkit's exit hook ends running look-ups while the
// download machinery still exists.
FeedProber& Prober() {
  static FeedProber& prober = []() -> FeedProber& {
    kvatexit(CancelFeedProbes);
    return *new FeedProber;
  }();
  return prober;
}

int Apply(const std::vector<FeedProbeResult>& results) {
  int changed = 0;
  for (const FeedProbeResult& r : results) {
    for (const std::string& line : r.log) LogLine("%s", line.c_str());
    const std::string title = kivo::core::utf8_to_cp1252(r.title, '_');
    if (r.feed.empty()) {
      if (!title.empty()) SetSourceTitle(r.page, title);
      continue;
    }
    LogLine("found feed %s on %s", r.feed.c_str(), r.page.c_str());
    // The title first: the entry that names the feed is saved with it.
    if (!title.empty()) SetSourceTitle(r.feed, title);
    if (ReplacePageWithFeed(r.page, r.feed)) ++changed;
  }
  return changed;
}

}  // namespace

FeedProbeResult ProbeAddress(const std::string& address, const std::string& workFile,
                             const std::atomic<bool>* cancel) {
  FeedProbeResult r;
  r.page = address;
  if (!Fetch(address, workFile, cancel)) {
    if (!(cancel && cancel->load())) r.log.push_back("feed look-up: no usable answer from " + address);
    return r;
  }
  const std::string head = Head(workFile, kDiscoveryWindow);
  if (LooksLikeFeed(head)) {
    r.title = FeedTitleOf(Head(workFile, kFeedProbeTitleWindow));
    return r;
  }
  if (!LooksLikeHtmlPage(head)) return r;
  const std::optional<std::string> feed = DiscoverFeed(head, address);
  if (!feed) {
    r.log.push_back("feed look-up: no feed named on " + address);
    return r;
  }
  // A feed link that leads nowhere (or to another page) leaves the page in
  // the list: the content cycle shows the page as it is.
  if (!Fetch(*feed, workFile, cancel) || !LooksLikeFeed(Head(workFile, kDiscoveryWindow))) {
    if (!(cancel && cancel->load())) r.log.push_back("feed look-up: " + *feed + " named on " + address + " is no feed");
    return r;
  }
  r.feed = *feed;
  r.title = FeedTitleOf(Head(workFile, kFeedProbeTitleWindow));
  return r;
}

void ProbeAddedSources(const std::vector<std::string>& sources) {
  FeedProber& prober = Prober();
  for (const std::string& source : sources) {
    if (!kvis_web_address(source)) continue;
    if (prober.waiting.size() >= kFeedProbesWaitingMax) {
      LogLine("feed look-up: more than %d addresses waiting, %s is left to the cycle", int(kFeedProbesWaitingMax),
              source.c_str());
      continue;
    }
    prober.waiting.push_back(source);
  }
  FinishFeedProbes(false);
}

int FinishFeedProbes(bool wait) {
  FeedProber& prober = Prober();
  int changed = 0;
  for (;;) {
    if (wait) prober.Wait();
    if (prober.Done()) changed += Apply(prober.Finish());
    if (!prober.Running() && !prober.waiting.empty()) {
      std::vector<std::string> batch;
      batch.swap(prober.waiting);
      prober.Start(std::move(batch), InAppData(kFeedProbeFile));
    }
    if (!wait || !prober.Running()) return changed;
  }
}

bool FeedProbesRunning() { return Prober().Running(); }

void CancelFeedProbes() { Prober().Cancel(); }
