// The content cycle with the real download thread: a source per mode, the
// converted text, failures moving on, a 404's error text, restarting after
// a user action, applying a mode, the report in the log. Runs under
// ThreadSanitizer in CI.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <thread>

#include "support/local_servers.h"
#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/custom_messages.h"
#include "ticker/control/download_cycle.h"
#include "ticker/content/download_thread.h"
#include "ticker/content/feed_convert.h"
#include "ticker/content/feed_list.h"
#include "ticker/control/image_texts.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/status.h"
#include "ticker/core/code_table.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"

namespace {

using namespace std::chrono_literals;

// Where the status bar's output goes in the test that looks at it.
std::string*& StatusSeen() {
  static std::string* seen = nullptr;
  return seen;
}

std::string Read(const std::string& file) {
  std::string text;
  kvfile_readtext(text, file.c_str());
  return text;
}

class ContentCycleTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    kivo::test::bypass_proxies_for_local_servers();
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path(), "-FontDir=" + dir.path()}));
    ForgetCodeTable();
    TickerSettings = TickerSettingsRecord{};
    TickerSettings.messageMode = kModeFeeds;
    FeedList = {};
    FeedConversion = {};
    ContentCycle = {};
    for (auto* flag : {&TickerState.main.downloadAwaited, &TickerState.main.downloadPending, &TickerState.line.newTextReady,
                       &TickerState.handOver.reloadRequest, &TickerState.main.reloadAtOnce, &TickerState.line.textShown,
                       &TickerState.main.downloadRequest, &TickerState.line.scrollSuspended})
      *flag = false;
    StartDownloadThread(dir.path(), {20, 20});
  }
  void TearDown() override {
    StopDownloadThread();
    HeadlessTest::TearDown();
  }
  // The main loop's 200 ms steps until the cycle has its text (or gave up).
  bool RunUntilTextReady(std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (TickerState.main.downloadPending) CheckDownload();
      if (TickerState.line.newTextReady) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  std::string Log() { return Read(dir.file(kLogFileName)); }
  std::string Fixture(const std::string& name) { return kivo::test::source_path("tests/fixtures/feeds/" + name); }

  kivo::test::TempDir dir;
};

TEST_F(ContentCycleTest, FeedsAreFetchedConvertedAndFailuresMoveOn) {
  kvfile_writetext("1," + dir.file("missing.xml") + "\n1," + Fixture("rdf_rss1.xml") + "\n", dir.file(kFeedListFile).c_str());
  StartDownloadCycle();
  EXPECT_EQ(ContentCycle.currentSource, dir.file("missing.xml"));
  EXPECT_TRUE(TickerState.main.downloadAwaited);
  ASSERT_TRUE(RunUntilTextReady());
  EXPECT_EQ(ContentCycle.currentSource, Fixture("rdf_rss1.xml")) << "the failed source gave way to the next";
  EXPECT_FALSE(TickerState.main.downloadPending);
  EXPECT_NE(Read(dir.file(kConvertedTextFile)).find(">One: First of two</a>\n"), std::string::npos);
  EXPECT_EQ(SourceTitleOf(Fixture("rdf_rss1.xml")), "RDF Site");
  LogDownloadReport();
  const std::string log = Log();
  for (const std::string& line : std::vector<std::string>{"Error.", "Ok.", "[t] is a file", "is RSS", "conversion ok, 2 entries",
                                  "[t] read " + dir.file("missing.xml")})
    EXPECT_NE(log.find(line + "\r\n"), std::string::npos) << line << " in\n" << log;
}

TEST_F(ContentCycleTest, AChangeShownOnlyOnceBringsTheLineBackFromTheTray) {
  TickerSettings.updateFastOnce = 1;
  kvfile_writetext("1," + Fixture("rdf_rss1.xml") + "\n", dir.file(kFeedListFile).c_str());
  TickerState.line.inTray = true;
  StartDownloadCycle();
  ASSERT_TRUE(RunUntilTextReady());
  EXPECT_TRUE(TickerState.line.inTray) << "a change seen for the first time is held back";
  TickerState.line.newTextReady = false;
  StartDownloadCycle();
  ASSERT_TRUE(RunUntilTextReady());
  EXPECT_NE(Log().find("ShowOnlyOnce: display!!"), std::string::npos);
  EXPECT_FALSE(TickerState.line.inTray);
}

TEST_F(ContentCycleTest, AMissingFeedShowsWhichAddressFailed) {
  kivo::test::LocalHttpServer server;
  kvfile_writetext("1," + server.url("/gone.xml") + "\n", dir.file(kFeedListFile).c_str());
  TickerState.main.reloadAtOnce = true;
  StartDownloadCycle();
  ASSERT_TRUE(RunUntilTextReady());
  EXPECT_EQ(Read(dir.file(kConvertedTextFile)), "Error: URL " + server.url("/gone.xml") + " is invalid!");
  EXPECT_TRUE(TickerState.handOver.reloadRequest) << "reloadAtOnce shows the text right away";
  EXPECT_FALSE(TickerState.main.reloadAtOnce);
}

TEST_F(ContentCycleTest, DirectInputAndWebfileSources) {
  TickerSettings.messageMode = kModeDirectInput;
  kvfile_writetext("typed <b>text</b>\n", dir.file(kCustomMessagesFile).c_str());
  StartDownloadCycle();
  EXPECT_EQ(ContentCycle.currentSource, dir.file(kCurrentTextFile));
  ASSERT_TRUE(RunUntilTextReady());
  EXPECT_EQ(Read(dir.file(kConvertedTextFile)), "typed <b>text</b>\n");

  EXPECT_EQ(WebfileAddress("anna"), "http://localhost/vabrel_webfiles/anna.txt");
  kvfile_writetext("  https://files.example.org/ \nsecond line\n", dir.file(kWebfileHostFile).c_str());
  EXPECT_EQ(WebfileAddress("anna b/../x"), "https://files.example.org/vabrel_webfiles/anna%20b%2F..%2Fx.txt");
  const std::string host = "http://127.0.0.1:" + std::to_string(kivo::test::refused_port());
  kvfile_writetext(host, dir.file(kWebfileHostFile).c_str());
  TickerSettings.messageMode = kModeWebfile;
  TickerSettings.webfileName = "anna";
  TickerState.line.newTextReady = true;
  StartDownloadCycle();
  EXPECT_FALSE(TickerState.line.newTextReady);
  EXPECT_EQ(ContentCycle.currentSource, host + "/vabrel_webfiles/anna.txt");
  EXPECT_EQ(TickerSettings.webfileOn, 1);
  EXPECT_EQ(TickerSettings.remoteOn, 0);
}

// A local source that grew past the size limit is neither copied nor read:
// the line keeps the text it had, the log says so once, the status line
// says why.
TEST_F(ContentCycleTest, AHugeLocalSourceKeepsTheLastText) {
  std::string status;
  SetStatusBarOutput([](const std::string& text) { *StatusSeen() = text; });
  StatusSeen() = &status;
  TickerState.main.settingsOpen = true;
  const std::string own = dir.file("news.txt");
  const struct {
    int mode;
    std::string file;
    std::string named;  // how the log and the status line name it
  } cases[] = {
      {kModeDirectInput, dir.file(kCustomMessagesFile), kCustomMessagesFile},
      {kModeFile, own, own},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TickerSettings.messageMode = c.mode;
    TickerSettings.remotePath = own;
    kvfile_writetext("the last text\n", c.file.c_str());
    StartDownloadCycle();
    ASSERT_TRUE(RunUntilTextReady());
    ASSERT_EQ(Read(dir.file(kConvertedTextFile)), "the last text\n");
    const std::string shared = Read(dir.file(kCurrentTextFile));
    std::filesystem::resize_file(c.file, std::uintmax_t(100) << 20);  // sparse
    for (int cycle = 0; cycle < 3; ++cycle) {
      status.clear();
      TickerState.line.newTextReady = false;
      StartDownloadCycle();
      if (TickerState.main.downloadPending) {
        ASSERT_TRUE(RunUntilTextReady());
      }
      EXPECT_TRUE(TickerState.line.newTextReady) << "the line takes the text it had again";
      EXPECT_EQ(Read(dir.file(kConvertedTextFile)), "the last text\n");
      EXPECT_EQ(Read(dir.file(kCurrentTextFile)), shared) << "nothing copied";
      EXPECT_EQ(status, c.named + " is larger than 64 MB and is not read; the last text stays");
    }
    const std::string log = Log();
    size_t lines = 0;
    for (size_t at = log.find(c.named + " refused: 104857600 bytes"); at != std::string::npos;
         at = log.find(c.named + " refused: 104857600 bytes", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u) << log;
    std::remove(c.file.c_str());
  }
  SetStatusBarOutput(nullptr);
  TickerState.main.settingsOpen = false;
}

TEST_F(ContentCycleTest, RestartDropsTheRunningCycleWithoutWaitingForIt) {
  kvhttp_limits limits;
  limits.total_timeout_ms = 60000;
  kvhttp_setlimits(limits);
  kivo::test::LocalHttpServer server;
  kivo::test::HttpAnswer stall = kivo::test::http_answer("200 OK", "late");
  stall.delay_ms = 30000;
  server.route("/stall", stall);
  kvfile_writetext("1," + server.url("/stall") + "\n1," + Fixture("rss2_three_items.xml") + "\n",
                   dir.file(kFeedListFile).c_str());

  RestartContentCycle();
  EXPECT_FALSE(TickerState.main.downloadRequest) << "nothing happens before a text is shown";

  StartDownloadCycle();
  while (!TickerState.download.busy) std::this_thread::sleep_for(5ms);
  TickerState.line.textShown = true;
  const auto start = std::chrono::steady_clock::now();
  RestartContentCycle();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the main thread does not wait for the server";
  EXPECT_TRUE(TickerState.line.scrollSuspended);
  EXPECT_FALSE(TickerState.line.textShown);
  EXPECT_FALSE(TickerState.main.downloadAwaited);
  EXPECT_TRUE(TickerState.main.downloadRequest);

  StartDownloadCycle();
  ASSERT_TRUE(RunUntilTextReady());
  EXPECT_EQ(ContentCycle.currentSource, Fixture("rss2_three_items.xml"));
  EXPECT_NE(Read(dir.file(kConvertedTextFile)).find("Example News: "), std::string::npos);
}

TEST_F(ContentCycleTest, EachModeChoosesItsSourceAndItsSettings) {
  std::string status;
  SetStatusBarOutput([](const std::string& text) { *StatusSeen() = text; });
  StatusSeen() = &status;
  kvfile_writetext("typed\n", dir.file(kCustomMessagesFile).c_str());
  kvfile_writetext("picture.bmp caption\n", dir.file(kImageTextsFile).c_str());
  kvfile_writetext("1," + Fixture("rdf_rss1.xml") + "\n", dir.file(kFeedListFile).c_str());
  // Addresses where nothing listens: the thread may try them, and fails at once.
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(kivo::test::refused_port());
  TickerSettings.remotePath = nowhere + "/news.txt";
  kvfile_writetext(nowhere, dir.file(kWebfileHostFile).c_str());
  TickerSettings.webfileName = "anna";
  TickerState.main.settingsOpen = true;
  const std::string shared = dir.file(kCurrentTextFile);
  const struct {
    int mode;
    std::string source;
    std::string sharedText;  // what "currenttext.txt" holds afterwards
    int imageMode, remoteOn, webfileOn;
    std::string status;
  } cases[] = {
      {kModeDirectInput, shared, "typed\n", 1, 0, 0, ""},
      {kModeFile, nowhere + "/news.txt", "typed\n", 1, 1, 0, "load " + nowhere + "/news.txt"},
      {kModeFeeds, Fixture("rdf_rss1.xml"), "typed\n", 1, 0, 0, ""},
      {kModeWebfile, nowhere + "/vabrel_webfiles/anna.txt", "typed\n", 1, 0, 1, "Load Vabrel webfile"},
      {kModePresentation, shared, "picture.bmp caption\n", 3, 0, 0, ""},
      {kModeNetwork, shared, "picture.bmp caption\n", 1, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    status.clear();
    TickerSettings.messageMode = c.mode;
    StartDownloadCycle();
    EXPECT_EQ(ContentCycle.currentSource, c.source);
    EXPECT_EQ(Read(shared), c.sharedText);
    EXPECT_EQ(TickerSettings.imageMode, c.imageMode);
    EXPECT_EQ(TickerSettings.remoteOn, c.remoteOn);
    EXPECT_EQ(TickerSettings.webfileOn, c.webfileOn);
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(TickerState.main.downloadAwaited && TickerState.main.downloadPending);
  }
  SetStatusBarOutput(nullptr);
  TickerState.main.settingsOpen = false;
}

TEST_F(ContentCycleTest, ApplyingAModeSetsItsSettings) {
  TickerSettings.messageMode = kModeFile;
  FeedList.feedIndex = 5;
  ApplyTextMode();
  EXPECT_EQ(TickerSettings.remotePath, dir.path() + "/" + kCustomMessagesFile) << "an empty path becomes msg.txt";
  EXPECT_EQ(FeedList.feedIndex, 0);
  EXPECT_EQ(TickerSettings.remoteOn, 1);
  EXPECT_EQ(TickerSettings.imageMode, 2);
  EXPECT_TRUE(TickerState.main.reloadAtOnce);
  TickerSettings.remotePath = "https://secure.example.org/news.txt";
  ApplyTextMode();
  EXPECT_EQ(TickerSettings.remotePath, "https://secure.example.org/news.txt");

  TickerSettings.messageMode = kModePresentation;
  ApplyTextMode();
  EXPECT_EQ(TickerSettings.imageMode, 3);
  EXPECT_EQ(TickerSettings.slideShow, 1);
  EXPECT_EQ(TickerSettings.textModeTab, 2);
  EXPECT_TRUE(TickerState.handOver.slideRequest);
}

// A single source that cannot be reached comes back every few seconds;
// while it backs off, each new wait is logged once and nothing else is.
TEST_F(ContentCycleTest, AWaitingSourceIsLoggedOncePerWaitNotEveryCycle) {
  content_test::TestWallClock clock;
  const std::string source = "http://127.0.0.1:" + std::to_string(kivo::test::refused_port()) + "/news.txt";
  TickerSettings.messageMode = kModeFile;
  TickerSettings.remotePath = source;
  StartDownloadCycle();
  // Ten minutes of cycles 3 s apart (the pause after a failure).
  for (int t = 0; t < 600; t += 3) {
    const uint64_t job = ContentCycle.awaitedJob;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!(TickerState.download.done && FinishedDownloadJob() == job) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(1ms);
    ASSERT_EQ(FinishedDownloadJob(), job) << "at " << t << " s";
    LogDownloadReport();
    clock.Advance(3);
    CheckDownload();  // logs and starts the next cycle
  }
  const std::string log = Log();
  auto count = [&](const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  // Requests at 0, 60, 180 and 420 s; after each, one line for its wait
  // (written by the cycle 3 s later).
  EXPECT_EQ(count("[t] Error reading " + source), 4) << log;
  EXPECT_EQ(count("Error.\r\n"), 4);
  for (const char* wait : {"1 failures in a row, no request for 57 s", "2 failures in a row, no request for 117 s",
                           "3 failures in a row, no request for 237 s", "4 failures in a row, no request for 477 s"})
    EXPECT_EQ(count("[t] read " + source + ": " + wait + "\r\n"), 1) << wait;
  EXPECT_EQ(count("no request for"), 4);
  EXPECT_EQ(count("[t] read " + source), 8);
}

}  // namespace
