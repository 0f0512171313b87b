// The download thread against the main thread: jobs handed over and taken,
// the latest request winning, cancelling and stopping a stalled transfer.
// Runs under ThreadSanitizer in CI.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/local_servers.h"
#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/download_thread.h"
#include "ticker/core/state.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"

namespace {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

bool Finished(uint64_t job) { return TickerState.download.done && FinishedDownloadJob() == job; }

class DownloadThreadTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    kivo::test::bypass_proxies_for_local_servers();
    kvfile_writetext("one\n", dir.file("one.txt").c_str());
    kvfile_writetext("two\n", dir.file("two.txt").c_str());
  }
  void TearDown() override {
    StopDownloadThread();
    HeadlessTest::TearDown();
  }
  uint64_t Request(const std::string& source) {
    FetchJob job;
    job.source = source;
    return RequestDownload(job);
  }

  kivo::test::TempDir dir;
};

TEST_F(DownloadThreadTest, AJobIsTakenFetchedAndReported) {
  StartDownloadThread(dir.path(), {50, 50});
  const uint64_t job = Request(dir.file("one.txt"));
  ASSERT_TRUE(WaitFor([&] { return Finished(job); }));
  EXPECT_TRUE(TickerState.download.ok);
  EXPECT_FALSE(TickerState.download.busy);
  EXPECT_EQ(TickerState.handOver.downloadRequests, 0);
  ASSERT_TRUE(WaitFor([] { return TickerState.handOver.downloadReportReady.load(); }));
  EXPECT_EQ(TakeDownloadReport(), "[t] read " + dir.file("one.txt") + "\r\n[t] is a file\r\n");
  EXPECT_FALSE(TickerState.handOver.downloadReportReady);
  EXPECT_EQ(TakeDownloadReport(), "");

  const uint64_t failing = Request(dir.file("missing.txt"));
  ASSERT_TRUE(WaitFor([&] { return Finished(failing); }));
  EXPECT_FALSE(TickerState.download.ok);
}

TEST_F(DownloadThreadTest, TheLatestOfSeveralWaitingRequestsIsFetchedOnce) {
  StartDownloadThread(dir.path(), {400, 400});
  const uint64_t first = Request(dir.file("one.txt"));
  ASSERT_TRUE(WaitFor([&] { return Finished(first); }));
  TakeDownloadReport();
  // The thread pauses after a job; both requests arrive meanwhile.
  Request(dir.file("one.txt"));
  const uint64_t latest = Request(dir.file("two.txt"));
  ASSERT_TRUE(WaitFor([&] { return Finished(latest); }));
  const std::string report = TakeDownloadReport();
  EXPECT_EQ(report, "[t] read " + dir.file("two.txt") + "\r\n[t] is a file\r\n");
  std::string text;
  ASSERT_TRUE(kvfile_readtext(text, dir.file(kDownloadFile).c_str()));
  EXPECT_EQ(text, "two\n");
}

TEST_F(DownloadThreadTest, CancelAndStopEndAStalledTransfer) {
  kvhttp_limits limits;
  limits.connect_timeout_ms = 30000;
  limits.total_timeout_ms = 60000;
  kvhttp_setlimits(limits);
  kivo::test::LocalHttpServer server;
  kivo::test::HttpAnswer stall = kivo::test::http_answer("200 OK", "late");
  stall.delay_ms = 30000;
  server.route("/stall", stall);
  StartDownloadThread(dir.path(), {2000, 3000});

  const uint64_t stalled = Request(server.url("/stall"));
  ASSERT_TRUE(WaitFor([] { return TickerState.download.busy.load(); }));
  CancelDownload();
  ASSERT_TRUE(WaitFor([&] { return Finished(stalled); })) << "cancelling ends the transfer";
  EXPECT_FALSE(TickerState.download.ok);
  EXPECT_NE(TakeDownloadReport().find("[t] cancelled\r\n"), std::string::npos);

  // A cancelled job leaves no pause: the next request starts at once.
  const uint64_t next = Request(dir.file("one.txt"));
  ASSERT_TRUE(WaitFor([&] { return Finished(next); }, 1500ms));
  EXPECT_TRUE(TickerState.download.ok);

  Request(server.url("/stall"));
  ASSERT_TRUE(WaitFor([] { return TickerState.download.busy.load(); }, 5s));
  const auto start = std::chrono::steady_clock::now();
  StopDownloadThread();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "stopping does not wait for the server";
}

}  // namespace

namespace {

// What a server asked for is kept in the feed cache: a new thread (a new
// run of the ticker) still waits for the Retry-After the old one was given.
TEST_F(DownloadThreadTest, AServersRetryAfterOutlivesARestart) {
  content_test::TestWallClock clock;
  kivo::test::LocalHttpServer server;
  server.route("/busy", kivo::test::http_answer("429 Too Many Requests", "", "Retry-After: 3600\r\n"));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    StartDownloadThread(dir.path(), {0, 0});
    const uint64_t job = Request(server.url("/busy"));
    ASSERT_TRUE(WaitFor([&] { return Finished(job); }));
    StopDownloadThread();
    const std::string report = TakeDownloadReport();
    if (run == 1) {
      EXPECT_NE(report.find("the server asked to wait, no request for 3590 s"), std::string::npos) << report;
    }
    clock.Advance(10);
  }
  EXPECT_EQ(server.requests("/busy"), 1);
}

}  // namespace
