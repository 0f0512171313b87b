#include "ticker/content/fetch_policy.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"

namespace {

std::atomic<PolicyClock> testClock{nullptr};

// A feed's refresh hints are looked for in its head only.
constexpr size_t kFeedHintWindow = 64 * 1024;
// A state file is small; a larger one is not read.
constexpr size_t kPolicyFileMax = 16 * 1024;

int64_t Bounded(int64_t seconds) { return std::clamp<int64_t>(seconds, 0, kServerTimeMaxSeconds); }

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A non-negative decimal number (at most 12 digits, the rest ignored); -1 if none.
int64_t Number(std::string_view s) {
  s = Trim(s);
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return -1;
  int64_t n = 0;
  for (size_t i = 0; i < s.size() && i < 12 && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
    n = n * 10 + (s[i] - '0');
  return n;
}

// Days from 1970-01-01 to a date of the Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The text of the first element whose local name is `name`, with any
// prefix or none ("<ttl>", "<sy:updatePeriod>"), in the head of a feed.
std::string_view ElementText(std::string_view feed, std::string_view name) {
  feed = feed.substr(0, kFeedHintWindow);
  for (size_t at = feed.find(name); at != std::string_view::npos; at = feed.find(name, at + 1)) {
    if (at == 0 || at + name.size() >= feed.size() || feed[at + name.size()] != '>') continue;
    size_t open = at;
    while (open > 0 && feed[open - 1] != '<' && feed[open - 1] != '/' &&
           (std::isalnum(static_cast<unsigned char>(feed[open - 1])) || feed[open - 1] == '_' ||
            feed[open - 1] == '-' || feed[open - 1] == '.' || feed[open - 1] == ':'))
      --open;
    if (open == 0 || feed[open - 1] != '<') continue;
    const std::string_view prefix = feed.substr(open, at - open);
    if (!prefix.empty() && prefix.back() != ':') continue;  // another element ending in the name
    const size_t begin = at + name.size() + 1;
    const size_t end = feed.find('<', begin);
    if (end == std::string_view::npos) return {};
    return Trim(feed.substr(begin, std::min<size_t>(end - begin, 64)));
  }
  return {};
}

int64_t FeedHintSeconds(std::string_view body) {
  int64_t best = -1;
  const int64_t ttl = Number(ElementText(body, "ttl"));
  if (ttl > 0) best = ttl * 60;
  const std::string_view period = ElementText(body, "updatePeriod");
  if (!period.empty()) {
    int64_t length = -1;
    const struct {
      const char* name;
      int64_t seconds;
    } periods[] = {{"hourly", 3600}, {"daily", 86400}, {"weekly", 7 * 86400}, {"monthly", 30 * 86400},
                   {"yearly", 365 * 86400}};
    for (const auto& p : periods)
      if (SameLetters(period, p.name)) length = p.seconds;
    int64_t frequency = Number(ElementText(body, "updateFrequency"));
    if (frequency <= 0) frequency = 1;
    if (length > 0) best = std::max(best, length / frequency);
  }
  return best;
}

}  // namespace

int64_t ParseHttpDate(std::string_view text) {
  static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  // Split into words at blanks, commas, dashes and colons.
  std::vector<std::string_view> words;
  text = text.substr(0, 64);
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ' || text[i] == ',' || text[i] == '-' || text[i] == ':') {
      if (i > start) words.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  int day = -1, month = -1, hour = -1, minute = -1, second = -1;
  int64_t year = -1;
  std::vector<int64_t> numbers;
  for (std::string_view w : words) {
    if (std::isdigit(static_cast<unsigned char>(w[0]))) {
      numbers.push_back(Number(w));
      continue;
    }
    for (int m = 0; m < 12; ++m)
      if (w.size() >= 3 && SameLetters(w.substr(0, 3), kMonths[m])) month = m + 1;
  }
  // Fixdate and RFC 850: day year h m s; asctime: day h m s year.
  if (numbers.size() != 5 || month < 0) return -1;
  if (numbers[1] >= 1000 || (numbers[1] < 100 && numbers[4] < 100)) {
    day = int(numbers[0]), year = numbers[1], hour = int(numbers[2]), minute = int(numbers[3]), second = int(numbers[4]);
  } else {
    day = int(numbers[0]), hour = int(numbers[1]), minute = int(numbers[2]), second = int(numbers[3]), year = numbers[4];
  }
  if (year < 100) year += year < 70 ? 2000 : 1900;
  if (day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year > 9999) return -1;
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

int64_t RetryAfterSeconds(std::string_view value, int64_t now) {
  value = Trim(value);
  if (value.empty()) return -1;
  if (std::all_of(value.begin(), value.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return Bounded(Number(value));
  const int64_t when = ParseHttpDate(value);
  return when < 0 ? -1 : Bounded(when - now);
}

int64_t FreshSeconds(const std::vector<std::string>& headers, std::string_view body, int64_t now) {
  const std::string control = kvhttp_header(headers, "Cache-Control");
  int64_t fresh = -1;
  size_t start = 0;
  while (start <= control.size()) {
    size_t end = control.find(',', start);
    if (end == std::string::npos) end = control.size();
    std::string_view directive = Trim(std::string_view(control).substr(start, end - start));
    const size_t eq = directive.find('=');
    const std::string_view name = Trim(directive.substr(0, eq));
    if (SameLetters(name, "no-cache") || SameLetters(name, "no-store")) return 0;
    if (SameLetters(name, "max-age") && eq != std::string_view::npos) {
      std::string_view value = Trim(directive.substr(eq + 1));
      if (!value.empty() && value.front() == '"') value = value.substr(1, value.find('"', 1) - 1);
      const int64_t age = Number(value);
      if (age >= 0) fresh = std::max<int64_t>(0, age - std::max<int64_t>(0, Number(kvhttp_header(headers, "Age"))));
    }
    start = end + 1;
  }
  if (fresh < 0) {
    const std::string expires = kvhttp_header(headers, "Expires");
    if (!expires.empty()) {
      const int64_t when = ParseHttpDate(expires);
      const int64_t date = ParseHttpDate(kvhttp_header(headers, "Date"));
      fresh = when < 0 ? 0 : std::max<int64_t>(0, when - (date >= 0 ? date : now));
    }
  }
  fresh = std::max(fresh, FeedHintSeconds(body));
  return Bounded(fresh);
}

FetchDecision DecideFetch(const FetchPolicy& policy, int64_t now, bool userAsked) {
  if (now < policy.retryAt) return FetchDecision::kRetryAfter;
  if (userAsked) return FetchDecision::kRequest;
  if (now < policy.backoffUntil) return FetchDecision::kBackingOff;
  if (now < policy.freshUntil) return FetchDecision::kFresh;
  return FetchDecision::kRequest;
}

int64_t SecondsLeft(const FetchPolicy& policy, FetchDecision decision, int64_t now) {
  switch (decision) {
    case FetchDecision::kRequest:
      return 0;
    case FetchDecision::kFresh:
      return std::max<int64_t>(0, policy.freshUntil - now);
    case FetchDecision::kRetryAfter:
      return std::max<int64_t>(0, policy.retryAt - now);
    case FetchDecision::kBackingOff:
      return std::max<int64_t>(0, policy.backoffUntil - now);
  }
  return 0;
}

void NoteSuccess(FetchPolicy& policy, const std::vector<std::string>& headers, std::string_view body, int64_t now) {
  policy.failures = 0;
  policy.lastStatus = 0;
  policy.backoffUntil = 0;
  policy.retryAt = 0;
  policy.freshUntil = now + FreshSeconds(headers, body, now);
}

void NoteFailure(FetchPolicy& policy, long status, const std::vector<std::string>& headers, int64_t now) {
  policy.failures = std::min(policy.failures + 1, 30);
  policy.lastStatus = status;
  policy.freshUntil = 0;
  int64_t wait = kBackoffFirstSeconds;
  for (int i = 1; i < policy.failures && wait < kBackoffMaxSeconds; ++i) wait *= 2;
  policy.backoffUntil = now + std::min(wait, kBackoffMaxSeconds);
  if (status == 429 || status == 503) {
    const int64_t retry = RetryAfterSeconds(kvhttp_header(headers, "Retry-After"), now);
    if (retry >= 0) policy.retryAt = now + retry;
  }
}

FetchPolicy ReadPolicy(const std::string& file) {
  FetchPolicy p;
  std::string text;
  if (kvfile_size(file.c_str()) > static_cast<long long>(kPolicyFileMax) || !kvfile_readtext(text, file.c_str())) return p;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, eq);
    if (name == "feed") {
      const std::string_view address = line.substr(eq + 1);
      if (address.find_first_of("\r\t ") == std::string_view::npos) p.feedAddress = address;
      continue;
    }
    const int64_t value = Number(line.substr(eq + 1));
    if (value < 0) continue;
    if (name == "fresh") p.freshUntil = value;
    if (name == "retry") p.retryAt = value;
    if (name == "backoff") p.backoffUntil = value;
    if (name == "failures") p.failures = int(std::min<int64_t>(value, 30));
    if (name == "status") p.lastStatus = long(std::min<int64_t>(value, 999));
  }
  // A file from a clock far ahead (or edited by hand) never locks a source
  // out for longer than the bounds allow.
  const int64_t now = PolicyNow();
  p.freshUntil = std::min(p.freshUntil, now + kServerTimeMaxSeconds);
  p.retryAt = std::min(p.retryAt, now + kServerTimeMaxSeconds);
  p.backoffUntil = std::min(p.backoffUntil, now + kBackoffMaxSeconds);
  return p;
}

bool WritePolicy(const FetchPolicy& p, const std::string& file) {
  char numbers[256];
  std::snprintf(numbers, sizeof numbers, "fresh=%lld\nretry=%lld\nbackoff=%lld\nfailures=%d\nstatus=%ld\n",
                static_cast<long long>(p.freshUntil), static_cast<long long>(p.retryAt),
                static_cast<long long>(p.backoffUntil), p.failures, p.lastStatus);
  std::string text = numbers;
  if (!p.feedAddress.empty() && p.feedAddress.size() < kPolicyFileMax - text.size() - 8 &&
      p.feedAddress.find_first_of("\r\n\t ") == std::string::npos)
    text += "feed=" + p.feedAddress + "\n";
  return kvfile_writetext(text, file.c_str());
}

int64_t PolicyNow() {
  if (PolicyClock clock = testClock.load()) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void SetPolicyClock(PolicyClock clock) { testClock.store(clock); }
