// Running the real ticker and its companions as processes on the headless
// backend, each test in folders of its own (AppData, configuration, home).
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace vabrel::test {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The ticker's folder for this test, and a file in it.
  const std::string& app() const { return app_; }
  std::string InApp(const std::string& name) const { return app_ + "/" + name; }
  const std::string& config() const { return config_; }

  // Starts a program of the build ("vabrel", "stopvabrel", ...) with the
  // arguments; extra environment entries are "NAME=value".
  pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment = {});
  // The ticker on this test's folder.
  pid_t StartTicker(std::vector<std::string> arguments = {}, const std::vector<std::string>& environment = {});
  // Runs the ticker's entry in a forked child on the headless backend with
  // virtual time; `before` runs in the child just before TickerMain.
  pid_t RunTickerInChild(std::vector<std::string> arguments, std::function<void()> before);

  // The exit code, or -1 when the process did not end in time (it is then
  // killed).
  int WaitExit(pid_t pid, double seconds);
  // True once the process has ended (it is reaped).
  bool Ended(pid_t pid);

  // The log's texts without their time stamps.
  std::vector<std::string> LogTexts(const std::string& folder = "") const;
  // Waits until a log line holds the text; false after `seconds`.
  bool WaitForLog(const std::string& text, double seconds, const std::string& folder = "");
  // Writes a settings table into the folder with the change applied to the
  // defaults (as the ticker would have saved it).
  void WriteSettings(const std::function<void()>& change, const std::string& folder = "");

  static double Now();
  static void Sleep(double seconds);
  static std::string ProgramPath(const std::string& program);

 private:
  std::vector<std::string> Environment(const std::vector<std::string>& extra) const;
  kivo::test::TempDir root_;
  std::string app_, config_, home_;
  std::vector<pid_t> started_;
};

}  // namespace vabrel::test
