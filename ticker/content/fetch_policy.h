// When a web source may be asked again: how long its copy stays fresh
// (Cache-Control, Expires, a feed's <ttl> and sy:updatePeriod), when its
// server told us to come back (Retry-After on 429 and 503), and how long
// to wait after other failures (1, 2, 4 ... 60 minutes, reset on success).
// The state of each source lives beside its kept copy in the feed cache, so
// a restart keeps it. Pure functions but the two file helpers; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every time a server or a feed gives is bounded by this (24 hours).
constexpr int64_t kServerTimeMaxSeconds = 24 * 3600;
// Back-off after failures: the first waits this long, each further one
// twice as long, never more than kBackoffMaxSeconds.
constexpr int64_t kBackoffFirstSeconds = 60;
constexpr int64_t kBackoffMaxSeconds = 3600;

// What is kept about one source (seconds since 1970, UTC; 0: none).
struct FetchPolicy {
  int64_t freshUntil = 0;   // the kept copy may be shown without a request until then
  int64_t retryAt = 0;      // the server's Retry-After: no request before then, ever
  int64_t backoffUntil = 0; // after a failure: no request of the cycle before then
  int failures = 0;         // failures in a row
  long lastStatus = 0;      // the status of the last failure (0: no answer)
  std::string feedAddress;  // a page's feed (feed_discovery.h), asked for instead of the page
};

enum class FetchDecision {
  kRequest,    // ask the server
  kFresh,      // show the kept copy, no request
  kRetryAfter, // the server asked us to wait
  kBackingOff, // earlier failures: wait
};

// What to do now; userAsked (a read the user asked for) ignores freshness
// and back-off but never the server's Retry-After.
FetchDecision DecideFetch(const FetchPolicy& policy, int64_t now, bool userAsked);
// Seconds until the decision changes (0 for kRequest).
int64_t SecondsLeft(const FetchPolicy& policy, FetchDecision decision, int64_t now);

// After a good answer (200 or 304): the failures are forgotten and the copy
// is fresh for what the headers and the feed itself allow.
void NoteSuccess(FetchPolicy& policy, const std::vector<std::string>& headers, std::string_view body, int64_t now);
// After a failure: status 0 when no answer came. 429 and 503 with a
// Retry-After set retryAt; every failure also grows the back-off.
void NoteFailure(FetchPolicy& policy, long status, const std::vector<std::string>& headers, int64_t now);

// How long an answer may be kept without asking again, in seconds (0: ask
// every time), bounded at 24 h. Cache-Control no-cache or no-store wins;
// else the longest of max-age (less Age), Expires (against Date) and the
// feed's own <ttl> (minutes) or sy:updatePeriod / sy:updateFrequency.
int64_t FreshSeconds(const std::vector<std::string>& headers, std::string_view body, int64_t now);
// A Retry-After value (seconds or an HTTP date) as seconds from now,
// bounded at 24 h; -1 when there is none or it cannot be read.
int64_t RetryAfterSeconds(std::string_view value, int64_t now);
// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT", also the RFC 850 and
// asctime forms) as seconds since 1970; -1 when it cannot be read.
int64_t ParseHttpDate(std::string_view text);

// The state in a small text file ("name=value" lines); a missing or broken
// file reads as no state. WritePolicy writes under a temporary name.
FetchPolicy ReadPolicy(const std::string& file);
bool WritePolicy(const FetchPolicy& policy, const std::string& file);

// Seconds since 1970 of the wall clock; tests may put a clock of their
// own in place (nullptr: the system's again).
int64_t PolicyNow();
using PolicyClock = int64_t (*)();
void SetPolicyClock(PolicyClock clock);
