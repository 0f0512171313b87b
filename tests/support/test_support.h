// Helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kivo::test {

// Absolute path of a file in the source tree ("tests/fixtures/x.bmp").
std::string source_path(const std::string& relative);

// A fresh temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Stands in for the desktop's opener while it lives: KIVO_OPENER points at
// a script that records the targets it is handed.
class OpenerRecorder {
 public:
  OpenerRecorder();
  ~OpenerRecorder();
  OpenerRecorder(const OpenerRecorder&) = delete;
  OpenerRecorder& operator=(const OpenerRecorder&) = delete;
  // The target of the next opening ("" when none came within five seconds).
  std::string next();
  // Whether an opening is waiting to be read.
  bool called() const;

 private:
  TempDir dir_;
};

// Runs each test on the headless backend with virtual time and a fresh
// toolkit runtime, so timers fire exactly when the test advances the clock.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Advances virtual time; the clock's scheduled timers fire on the way.
  void advance_ms(int64_t ms);
};

// Skips the test unless an X server answers; with KIVO_REQUIRE_X11=1 in the
// environment a missing server fails the test instead (CI sets it).
// Returns true when the test may go on on the x11 backend.
bool use_x11_or_skip();

}  // namespace kivo::test

// Ends the test (or its set-up) unless an X server answers: skipped, or with
// KIVO_REQUIRE_X11=1 failed fatally, so that neither the rest of the set-up
// nor the test body runs on a connection that does not exist.
#define KIVO_X11_OR_SKIP()                                                   \
  do {                                                                       \
    if (!::kivo::test::use_x11_or_skip()) {                                  \
      if (::testing::Test::HasFailure()) GTEST_FAIL() << "no X server";       \
      GTEST_SKIP() << "no X server";                                         \
    }                                                                        \
  } while (0)
