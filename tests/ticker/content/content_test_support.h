// Helpers of the content tests: a code table that hands out codes the way a
// fresh one does, and reading files.
#pragma once

#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ticker/core/character_codes.h"
#include "ticker/content/fetch_policy.h"
#include "toolkit/core/text/text.h"

namespace content_test {

// Codes 128, 129, ... in the order characters are first asked for.
class FreshCodeTable {
 public:
  int CodeFor(char32_t c) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i] == c) return 128 + int(i);
    entries_.push_back(c);
    return 127 + int(entries_.size());
  }
  CodeMapper Mapper() {
    return [this](char32_t c) { return CodeFor(c); };
  }
  // The codes of a text turned back into UTF-8, to compare with readable
  // expectations; a "<" that is text (kTextLessThan) reads "&lt;".
  std::string Readable(const std::string& codes) const {
    std::string out;
    for (unsigned char b : codes) {
      if (b < 128 || size_t(b - 128) >= entries_.size())
        out += char(b);
      else if (entries_[b - 128] == kTextLessThan)
        out += "&lt;";
      else
        kivo::core::append_utf8(out, entries_[b - 128]);
    }
    return out;
  }

 private:
  std::vector<char32_t> entries_;
};

inline std::string Slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A wall clock the test sets: the fetcher's freshness, Retry-After and
// back-off run on it while it is in place.
class TestWallClock {
 public:
  explicit TestWallClock(int64_t start = 1'800'000'000) {
    Now() = start;
    SetPolicyClock([] { return Now().load(); });
  }
  ~TestWallClock() { SetPolicyClock(nullptr); }
  TestWallClock(const TestWallClock&) = delete;
  TestWallClock& operator=(const TestWallClock&) = delete;
  void Set(int64_t now) { Now() = now; }
  void Advance(int64_t seconds) { Now() += seconds; }
  int64_t Get() const { return Now(); }

 private:
  static std::atomic<int64_t>& Now() {
    static std::atomic<int64_t> now{0};
    return now;
  }
};

}  // namespace content_test
