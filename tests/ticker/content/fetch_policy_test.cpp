// Asking servers politely: how long a copy stays fresh, Retry-After, the
// back-off after failures, and the requests a local server on 127.0.0.1
// counts while the fetcher's wall clock is moved by the test.
#include <filesystem>

#include "support/local_servers.h"
#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/download_thread.h"
#include "ticker/content/fetch_policy.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"

namespace {

using content_test::Slurp;
using kivo::test::http_answer;
using kivo::test::HttpAnswer;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string kFeed = "<?xml version=\"1.0\"?><rss><channel><item><title>A</title></item></channel></rss>";
constexpr int64_t kNow = 1'800'000'000;  // 2027-01-15 08:00:00 UTC
constexpr int64_t kDay = 24 * 3600;

TEST(FetchPolicyRules, HttpDatesInAllThreeForms) {
  const struct {
    const char* text;
    int64_t expected;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
      {"Sun Nov  6 08:49:37 1994", 784111777},
      {"Fri, 15 Jan 2027 08:00:00 GMT", kNow},
      {"Thu, 29 Feb 2024 23:59:59 GMT", 1709251199},
      {"0", -1},
      {"tomorrow", -1},
      {"Sun, 06 Foo 1994 08:49:37 GMT", -1},
      {"Sun, 36 Nov 1994 08:49:37 GMT", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHttpDate(c.text), c.expected) << c.text;
}

TEST(FetchPolicyRules, FreshnessFromHeadersAndTheFeed) {
  const std::string ttlFeed = "<rss><channel><title>T</title><ttl>30</ttl><item/></channel></rss>";
  const std::string syFeed =
      "<rdf:RDF><channel><sy:updatePeriod> hourly </sy:updatePeriod><sy:updateFrequency>2</sy:updateFrequency>"
      "</channel></rdf:RDF>";
  const std::string dailyFeed = "<rss><channel><syn:updatePeriod>daily</syn:updatePeriod></channel></rss>";
  const std::string notTtl = "<rss><channel><myttl>30</myttl><ttlx>40</ttlx></channel></rss>";
  const struct {
    std::vector<std::string> headers;
    std::string body;
    int64_t expected;
  } cases[] = {
      {{}, kFeed, 0},
      {{"Cache-Control: max-age=3600"}, kFeed, 3600},
      {{"cache-control: public, MAX-AGE=\"600\""}, kFeed, 600},
      {{"Cache-Control: max-age=3600", "Age: 600"}, kFeed, 3000},
      {{"Cache-Control: max-age=3600", "Age: 9000"}, kFeed, 0},
      {{"Cache-Control: max-age=3600, no-cache"}, ttlFeed, 0},
      {{"Cache-Control: no-store"}, ttlFeed, 0},
      {{"Cache-Control: max-age=99999999"}, kFeed, kDay},
      {{"Expires: Fri, 15 Jan 2027 09:00:00 GMT"}, kFeed, 3600},
      {{"Expires: Fri, 15 Jan 2027 09:00:00 GMT", "Date: Fri, 15 Jan 2027 08:30:00 GMT"}, kFeed, 1800},
      {{"Expires: 0"}, kFeed, 0},
      {{"Expires: Fri, 15 Jan 2027 07:00:00 GMT"}, kFeed, 0},
      {{"Cache-Control: max-age=60", "Expires: Fri, 15 Jan 2027 09:00:00 GMT"}, kFeed, 60},
      {{}, ttlFeed, 1800},
      {{"Cache-Control: max-age=60"}, ttlFeed, 1800},
      {{}, syFeed, 1800},
      {{}, dailyFeed, kDay},
      {{}, notTtl, 0},
      {{}, "<rss><ttl>99999999</ttl></rss>", kDay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body + (c.headers.empty() ? "" : " | " + c.headers[0]));
    EXPECT_EQ(FreshSeconds(c.headers, c.body, kNow), c.expected);
  }
}

TEST(FetchPolicyRules, RetryAfterInSecondsOrAsADateBoundedAtADay) {
  const struct {
    const char* value;
    int64_t expected;
  } cases[] = {
      {"3600", 3600},
      {" 120 ", 120},
      {"0", 0},
      {"99999999999", kDay},
      {"Fri, 15 Jan 2027 10:00:00 GMT", 7200},
      {"Fri, 15 Jan 2027 07:00:00 GMT", 0},
      {"Mon, 15 Jan 2035 10:00:00 GMT", kDay},
      {"-5", -1},
      {"soon", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(RetryAfterSeconds(c.value, kNow), c.expected) << c.value;
}

TEST(FetchPolicyRules, BackOffDoublesUpToAnHourAndASuccessResetsIt) {
  FetchPolicy p;
  const int64_t waits[] = {60, 120, 240, 480, 960, 1920, 3600, 3600, 3600};
  for (int64_t wait : waits) {
    NoteFailure(p, 0, {}, kNow);
    EXPECT_EQ(p.backoffUntil - kNow, wait);
    EXPECT_EQ(DecideFetch(p, kNow + wait - 1, false), FetchDecision::kBackingOff);
    EXPECT_EQ(DecideFetch(p, kNow + wait - 1, true), FetchDecision::kRequest) << "the user's read waits for nothing";
    EXPECT_EQ(DecideFetch(p, kNow + wait, false), FetchDecision::kRequest);
  }
  NoteSuccess(p, {}, kFeed, kNow);
  NoteFailure(p, 500, {}, kNow);
  EXPECT_EQ(p.backoffUntil - kNow, 60);
}

TEST(FetchPolicyRules, RetryAfterHoldsOnlyFor429And503AndAlsoForTheUser) {
  const struct {
    long status;
    int64_t retry;  // seconds, 0: none
  } cases[] = {{429, 3600}, {503, 3600}, {500, 0}, {404, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    FetchPolicy p;
    NoteFailure(p, c.status, {"Retry-After: 3600"}, kNow);
    EXPECT_EQ(p.retryAt, c.retry ? kNow + c.retry : 0);
    EXPECT_EQ(DecideFetch(p, kNow + 100, true), c.retry ? FetchDecision::kRetryAfter : FetchDecision::kRequest);
  }
}

TEST(FetchPolicyRules, StateFileRoundTripAndBoundsOnWhatItClaims) {
  content_test::TestWallClock clock(kNow);
  kivo::test::TempDir dir;
  FetchPolicy p;
  p.freshUntil = kNow + 100;
  p.retryAt = kNow + 200;
  p.backoffUntil = kNow + 300;
  p.failures = 3;
  p.lastStatus = 503;
  ASSERT_TRUE(WritePolicy(p, dir.file("a.policy")));
  const FetchPolicy back = ReadPolicy(dir.file("a.policy"));
  EXPECT_EQ(back.freshUntil, p.freshUntil);
  EXPECT_EQ(back.retryAt, p.retryAt);
  EXPECT_EQ(back.backoffUntil, p.backoffUntil);
  EXPECT_EQ(back.failures, 3);
  EXPECT_EQ(back.lastStatus, 503);

  // A file written by a clock far ahead, or by hand, locks nothing out for long.
  kvfile_writetext("fresh=99999999999\nretry=99999999999\nbackoff=99999999999\nfailures=99999\nstatus=-1\nx\n",
                   dir.file("b.policy").c_str());
  const FetchPolicy odd = ReadPolicy(dir.file("b.policy"));
  EXPECT_EQ(odd.freshUntil, kNow + kDay);
  EXPECT_EQ(odd.retryAt, kNow + kDay);
  EXPECT_EQ(odd.backoffUntil, kNow + kBackoffMaxSeconds);
  EXPECT_LE(odd.failures, 30);
  EXPECT_EQ(ReadPolicy(dir.file("missing.policy")).failures, 0);
}

// ---- Against a local server ------------------------------------------------

class PoliteFetch : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    kivo::test::use_short_download_limits();
  }
  FetchOutcome Get(const std::string& path, bool userAsked = false) { return GetSource(server.url(path), userAsked); }
  FetchOutcome GetSource(const std::string& source, bool userAsked = false) {
    FetchJob job;
    job.source = source;
    job.userAsked = userAsked;
    return FetchSource(job, dir.path(), dir.file(kFeedCacheFolder));
  }
  std::string Download() { return Slurp(dir.file(kDownloadFile)); }

  kivo::test::LocalHttpServer server;
  kivo::test::TempDir dir;
  content_test::TestWallClock clock{kNow};
};

TEST_F(PoliteFetch, AFreshCopyIsShownWithoutARequestUntilItIsStale) {
  server.route("/feed", http_answer("200 OK", kFeed, "Cache-Control: max-age=3600\r\n"));
  ASSERT_TRUE(Get("/feed").ok);
  EXPECT_EQ(server.requests("/feed"), 1);
  // The cycle comes back every few seconds for 90 s, as it does with one source.
  for (int s = 3; s <= 90; s += 3) {
    clock.Set(kNow + s);
    const FetchOutcome r = Get("/feed");
    EXPECT_TRUE(r.ok);
    ASSERT_TRUE(Has(r.report, "[t] fresh for " + std::to_string(3600 - s) + " s\r\n")) << r.report;
  }
  EXPECT_EQ(server.requests("/feed"), 1);
  EXPECT_EQ(Download(), kFeed);

  // "Read now" asks at once; the answer starts the hour again.
  ASSERT_TRUE(Get("/feed", true).ok);
  EXPECT_EQ(server.requests("/feed"), 2);
  clock.Set(kNow + 90 + 3599);
  Get("/feed");
  EXPECT_EQ(server.requests("/feed"), 2);
  clock.Set(kNow + 90 + 3600);
  Get("/feed");
  EXPECT_EQ(server.requests("/feed"), 3);
}

TEST_F(PoliteFetch, ANotModifiedAnswerAlsoKeepsTheCopyFresh) {
  server.route("/feed", http_answer("200 OK", kFeed, "ETag: \"v1\"\r\n"));
  ASSERT_TRUE(Get("/feed").ok);
  server.route("/feed", http_answer("304 Not Modified", "", "Cache-Control: max-age=600\r\n"));
  clock.Set(kNow + 10);
  ASSERT_TRUE(Get("/feed").ok);
  clock.Set(kNow + 300);
  EXPECT_TRUE(Has(Get("/feed").report, "[t] fresh for 310 s\r\n"));
  EXPECT_EQ(server.requests("/feed"), 2);
}

TEST_F(PoliteFetch, RetryAfterInSecondsAndAsADateHoldsEvenTheUsersReads) {
  const struct {
    const char* status;
    std::string retryAfter;
    int64_t wait;
  } cases[] = {
      {"429 Too Many Requests", "3600", 3600},
      {"503 Service Unavailable", "Fri, 15 Jan 2027 10:00:00 GMT", 7200},
      {"429 Too Many Requests", "864000", kDay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.retryAfter);
    std::filesystem::remove_all(dir.file(kFeedCacheFolder));
    const std::string path = "/busy" + std::to_string(&c - cases);
    clock.Set(kNow - 100);
    server.route(path, http_answer("200 OK", kFeed));
    ASSERT_TRUE(Get(path).ok);
    clock.Set(kNow);
    server.route(path, http_answer(c.status, "slow down", "Retry-After: " + c.retryAfter + "\r\n"));
    Get(path);
    EXPECT_EQ(server.requests(path), 2);
    for (int64_t at : {int64_t(3), int64_t(90), c.wait / 2, c.wait - 1}) {
      clock.Set(kNow + at);
      const FetchOutcome r = Get(path, true);
      EXPECT_TRUE(r.ok) << "the last good copy stands in";
      EXPECT_TRUE(Has(r.report, "[t] the server asked to wait, no request for " + std::to_string(c.wait - at) + " s"))
          << r.report;
    }
    EXPECT_EQ(server.requests(path), 2);
    EXPECT_EQ(Download(), kFeed);
    server.route(path, http_answer("200 OK", kFeed));
    clock.Set(kNow + c.wait);
    ASSERT_TRUE(Get(path).ok);
    EXPECT_EQ(server.requests(path), 3);
  }
}

TEST_F(PoliteFetch, FailuresBackOffAndASuccessStartsAfresh) {
  server.route("/feed", http_answer("200 OK", kFeed));
  ASSERT_TRUE(Get("/feed").ok);
  server.route("/feed", http_answer("500 Internal Server Error", "oops"));
  // The cycle comes back every 3 s for 20 minutes.
  int64_t t = 0;
  for (; t <= 1200; t += 3) {
    clock.Set(kNow + t);
    EXPECT_TRUE(Get("/feed").ok);
  }
  // Requests at 0, 60, 180, 420, 900 s (1, 2, 4, 8 minutes apart): five, plus the first good one.
  EXPECT_EQ(server.requests("/feed"), 6);
  EXPECT_EQ(Download(), kFeed);

  server.route("/feed", http_answer("200 OK", kFeed));
  clock.Set(kNow + 900 + 960);
  ASSERT_TRUE(Get("/feed").ok);
  EXPECT_EQ(server.requests("/feed"), 7);
  server.route("/feed", http_answer("500 Internal Server Error", "oops"));
  clock.Set(kNow + 2000);
  Get("/feed");
  clock.Set(kNow + 2059);
  Get("/feed");
  EXPECT_EQ(server.requests("/feed"), 8);
  clock.Set(kNow + 2060);
  Get("/feed");
  EXPECT_EQ(server.requests("/feed"), 9) << "after a success the back-off starts at one minute again";
}

TEST_F(PoliteFetch, AnAnswerBeyondTheSizeLimitIsNotFetchedAgainEveryFewSeconds) {
  // A chunked answer without an end in sight, larger than the (test) limit of 1 MiB.
  std::string bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  const std::string chunk(64 * 1024, 'x');
  for (int i = 0; i < 40; ++i) bytes += "10000\r\n" + chunk + "\r\n";
  bytes += "0\r\n\r\n";
  server.route("/huge", HttpAnswer{bytes});
  for (int t = 0; t < 60; t += 3) {
    clock.Set(kNow + t);
    EXPECT_FALSE(Get("/huge").ok);
  }
  EXPECT_EQ(server.requests("/huge"), 1);
  clock.Set(kNow + 60);
  Get("/huge");
  EXPECT_EQ(server.requests("/huge"), 2);
}

TEST_F(PoliteFetch, RequestsNameTheTickerAndTheFeedFormats) {
  server.route("/feed", http_answer("200 OK", kFeed));
  ASSERT_TRUE(Get("/feed").ok);
  const std::string request = server.last_request("/feed");
  EXPECT_TRUE(Has(request, "\r\nUser-Agent: Vabrel/")) << request;
  EXPECT_TRUE(Has(request, " (+http")) << request;
  EXPECT_TRUE(Has(request,
                  "\r\nAccept: application/rss+xml, application/atom+xml, application/feed+json, "
                  "application/xml;q=0.9, text/xml;q=0.9, */*;q=0.8"))
      << request;
  EXPECT_TRUE(Has(request, "\r\nAccept-Encoding: ")) << request;
}

}  // namespace
