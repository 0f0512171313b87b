// Fetching one source as the download thread does: local files, answers,
// error texts, conditional requests and the last good copy, and servers on
// 127.0.0.1 that stall, never end, bomb, loop, fail or speak no TLS.
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "support/local_servers.h"
#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/download_thread.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"

namespace {

using content_test::Slurp;
using kivo::test::http_answer;
using kivo::test::HttpAnswer;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string kFeed = "<?xml version=\"1.0\"?><rss><channel><item><title>A</title></item></channel></rss>";

class Fetch : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    kivo::test::use_short_download_limits();
  }
  FetchOutcome Get(const std::string& source, int language = 0) {
    FetchJob job;
    job.source = source;
    job.language = language;
    job.webfileName = "anna";
    return FetchSource(job, dir.path(), dir.file(kFeedCacheFolder));
  }
  std::string Download() { return Slurp(dir.file(kDownloadFile)); }

  kivo::test::LocalHttpServer server;
  kivo::test::TempDir dir;
};

TEST_F(Fetch, LocalFilesAreCopiedNotDownloaded) {
  kvfile_writetext("local text\n", dir.file("news.txt").c_str());
  for (const std::string& source : {dir.file("news.txt"), "file://" + dir.file("news.txt")}) {
    SCOPED_TRACE(source);
    std::remove(dir.file(kDownloadFile).c_str());
    FetchOutcome r = Get(source);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.report, "[t] read " + source + "\r\n[t] is a file\r\n");
    EXPECT_EQ(Download(), "local text\n");
    const std::string note = Slurp(dir.file(kDownloadNoteFile));
    EXPECT_EQ(note.substr(0, note.find('\n')), source);
    EXPECT_EQ(note.size(), source.size() + 1 + 19) << "the start time as DD.MM.YYYY hh:mm:ss";
  }
  FetchOutcome folder = Get(dir.path());
  EXPECT_FALSE(folder.ok);
  EXPECT_TRUE(Has(folder.report, "[t] not a regular file\r\n"));
  EXPECT_FALSE(Get("").ok) << "an empty source fails";
}

TEST_F(Fetch, AnswersAndTheErrorTextsOfOtherStatuses) {
  server.route("/feed", http_answer("200 OK", kFeed));
  FetchOutcome ok = Get(server.url("/feed"));
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(Download(), kFeed);
  EXPECT_TRUE(Has(ok.report, "[t] ok\r\n" + server.url("/feed") + "\r\n")) << ok.report;
  EXPECT_TRUE(Has(ok.report, "\r\n" + std::to_string(kFeed.size()) + " bytes\r\n")) << ok.report;
  EXPECT_TRUE(Has(ok.report, " msec\r\n1. attempt\r\n")) << ok.report;

  const struct {
    std::string path;
    int language;
    std::string text;
  } errors[] = {
      {"/missing", 0, "Error: URL " + server.url("/missing") + " is invalid!"},
      {"/missing", 1, "Fehler: URL " + server.url("/missing") + " ist ung\xC3\xBCltig!"},
      {"/vabrel_webfiles/anna.txt", 0, "Error: Webfile for anna not found!"},
      {"/vabrel_webfiles/anna.txt", 1, "Fehler: Webfile f\xC3\xBCr anna nicht gefunden!"},
  };
  for (const auto& e : errors) {
    SCOPED_TRACE(e.text);
    FetchOutcome r = Get(server.url(e.path), e.language);
    EXPECT_TRUE(r.ok) << "the error text is shown as the ticker text";
    EXPECT_EQ(Download(), e.text);
    EXPECT_TRUE(Has(r.report, "[t] error\r\n")) << r.report;
    EXPECT_TRUE(Has(r.report, "StatusCode=404\r\n")) << r.report;
  }
}

TEST_F(Fetch, AnUnchangedFeedCostsOneConditionalRoundTrip) {
  server.route("/feed", http_answer("200 OK", kFeed, "ETag: \"v7\"\r\nLast-Modified: Wed, 02 Oct 2024 08:00:00 GMT\r\n"));
  ASSERT_TRUE(Get(server.url("/feed")).ok);
  EXPECT_FALSE(Has(server.last_request("/feed"), "If-None-Match")) << "nothing kept yet";

  server.route("/feed", http_answer("304 Not Modified", ""));
  kvfile_writetext("something else", dir.file(kDownloadFile).c_str());
  FetchOutcome r = Get(server.url("/feed"));
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(Has(r.report, "[t] not modified, kept copy used\r\n")) << r.report;
  EXPECT_EQ(Download(), kFeed);
  const std::string request = server.last_request("/feed");
  EXPECT_TRUE(Has(request, "If-None-Match: \"v7\"")) << request;
  EXPECT_TRUE(Has(request, "If-Modified-Since: Wed, 02 Oct 2024 08:00:00 GMT")) << request;
}

// A validator with a control byte would have the next request refused
// before it is sent, and the feed would stay on its kept copy for good.
// It is not kept; one already kept (by an older version) is left out.
TEST_F(Fetch, AnUnprintableValidatorNeverFreezesTheFeed) {
  const std::string fresh = "<?xml version=\"1.0\"?><rss><channel><item><title>B</title></item></channel></rss>";
  const struct {
    const char* name;
    bool oldMeta;  // the bad value is in the kept copy already
  } cases[] = {{"sent by the server", false}, {"kept by an older version", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.file(kFeedCacheFolder));
    server.route("/feed", http_answer("200 OK", kFeed, "ETag: \"v2\x01\"\r\nLast-Modified: Wed\x7F, 02 Oct\r\n"));
    ASSERT_TRUE(Get(server.url("/feed")).ok);
    if (c.oldMeta) {
      for (const auto& e : std::filesystem::directory_iterator(dir.file(kFeedCacheFolder)))
        if (e.path().extension() == ".meta")
          kvfile_writetext(server.url("/feed") + "\n\"v2\x01\"\nWed\x7F, 02 Oct\n", e.path().c_str());
    }
    server.route("/feed", http_answer("200 OK", fresh));
    FetchOutcome r = Get(server.url("/feed"));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(Has(r.report, "[t] ok\r\n")) << r.report;
    EXPECT_EQ(Download(), fresh);
    EXPECT_FALSE(Has(server.last_request("/feed"), "If-None-Match")) << server.last_request("/feed");
    EXPECT_FALSE(Has(server.last_request("/feed"), "If-Modified-Since")) << server.last_request("/feed");
  }
}

TEST_F(Fetch, TheLastGoodCopyStandsInWhenTheSourceFails) {
  server.route("/feed", http_answer("200 OK", kFeed));
  ASSERT_TRUE(Get(server.url("/feed")).ok);

  // A page instead of the feed is shown, but does not replace the kept feed.
  server.route("/feed", http_answer("200 OK", "<html><body>Please log in to the hotel network</body></html>"));
  EXPECT_TRUE(Get(server.url("/feed")).ok);
  EXPECT_TRUE(Has(Download(), "hotel network"));

  server.route("/feed", http_answer("503 Service Unavailable", "busy"));
  FetchOutcome busy = Get(server.url("/feed"));
  EXPECT_TRUE(busy.ok);
  EXPECT_TRUE(Has(busy.report, "StatusCode=503\r\n[t] server error, using the last good copy (fetched ")) << busy.report;
  EXPECT_EQ(Download(), kFeed);

  server.route("/feed", http_answer("404 Not Found", "gone"));
  Get(server.url("/feed"));
  EXPECT_EQ(Download(), "Error: URL " + server.url("/feed") + " is invalid!") << "a missing feed says so";

  // The same address on a port where nothing listens any more.
  const std::string feed = server.url("/feed");
  const std::string port = std::to_string(server.port());
  std::string dead = feed;
  dead.replace(dead.find(port), port.size(), std::to_string(kivo::test::refused_port()));
  FetchOutcome unreachable = Get(dead);
  EXPECT_FALSE(unreachable.ok) << "no copy of that address";

  std::filesystem::remove_all(dir.file(kFeedCacheFolder));
  server.route("/kept", http_answer("200 OK", kFeed));
  ASSERT_TRUE(Get(server.url("/kept")).ok);
  server.route("/kept", HttpAnswer{"garbage that is no HTTP\r\n\r\n"});
  FetchOutcome broken = Get(server.url("/kept"));
  EXPECT_TRUE(broken.ok);
  EXPECT_TRUE(Has(broken.report, "[t] Error reading " + server.url("/kept") + "\r\n")) << broken.report;
  EXPECT_TRUE(Has(broken.report, "[t] unreachable, using the last good copy (fetched 0 minutes ago)\r\n"))
      << broken.report;
  EXPECT_EQ(Download(), kFeed);
}

TEST_F(Fetch, HostileServersEndWithinTheirBounds) {
  HttpAnswer stall = http_answer("200 OK", kFeed);
  stall.delay_ms = 20000;
  HttpAnswer endless;
  endless.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n<rss>";
  endless.hold_ms = 20000;
  const std::string zeros(20 << 20, '\0');
  HttpAnswer bomb = http_answer("200 OK", kivo::test::gzip(zeros), "Content-Encoding: gzip\r\n");
  server.route("/stall", stall);
  server.route("/endless", endless);
  server.route("/bomb", bomb);
  server.route("/loop", http_answer("302 Found", "", "Location: /loop\r\n"));
  // A server that greets first in a protocol other than TLS: the handshake
  // of an https address fails at once.
  kivo::test::LocalFtpServer ftp(dir.path());
  ASSERT_TRUE(ftp.ok()) << ftp.error();
  const std::string notTls = "https" + ftp.url("/feed").substr(3);
  const struct {
    std::string source;
    std::string line;
  } cases[] = {
      {server.url("/stall"), "timed out\r\n"},
      {server.url("/endless"), "timed out after 5 bytes\r\n"},
      {server.url("/bomb"), "answer larger than 1048576 bytes, stopped\r\n"},
      {server.url("/loop"), "InternetOpenUrl failed (47)\r\n"},
      {notTls, "InternetOpenUrl failed (35)\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    kvfile_writetext("before", dir.file(kDownloadFile).c_str());
    const auto start = std::chrono::steady_clock::now();
    FetchOutcome r = Get(c.source);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "ends long before the server does";
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(Has(r.report, "[t] Error reading " + c.source + "\r\n")) << r.report;
    EXPECT_TRUE(Has(r.report, c.line)) << r.report;
    EXPECT_EQ(Download(), "before") << "a failed download leaves the file alone";
  }
}

}  // namespace
