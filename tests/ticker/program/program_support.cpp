#include "program_support.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/control/settings_file.h"
#include "ticker/core/state.h"
#include "ticker/app/ticker_main.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/headless/control.h"

extern char** environ;

namespace vabrel::test {

namespace {

std::function<void()> childBefore;

void ChildMain() {
  if (childBefore) childBefore();
  TickerMain();
}

}  // namespace

void ProgramTest::SetUp() {
  app_ = root_.path() + "/app";
  config_ = root_.path() + "/config";
  home_ = root_.path() + "/home";
  for (const std::string& folder : {app_, config_, home_}) std::filesystem::create_directories(folder);
  // This process too: the settings helper resolves the folders.
  setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  // Children forked from this process inherit its backend: an X connection
  // shared with a child that exits breaks this process's connection too.
  kivo::port::use_backend("headless");
}

void ProgramTest::TearDown() {
  for (pid_t pid : started_) {
    if (kill(pid, 0) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // A second line or a restarted ticker is not our child: stop whatever
  // still runs on the test's folders.
  for (const std::string& folder : {app_, app_ + "/orv_2ndinstance"}) {
    if (!kvfile_exists((folder + "/orv_running").c_str())) continue;
    pid_t stopper = Start("stopvabrel", {"-AppDir=" + folder});
    waitpid(stopper, nullptr, 0);
  }
}

double ProgramTest::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ProgramTest::Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string ProgramTest::ProgramPath(const std::string& program) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / program).string();
}

std::vector<std::string> ProgramTest::Environment(const std::vector<std::string>& extra) const {
  std::vector<std::string> env;
  auto replaced = [](const std::string& entry) {
    for (const char* name : {"XDG_CONFIG_HOME=", "HOME=", "KIVO_BACKEND=", "LANG=", "LC_ALL=", "LC_MESSAGES=",
                             "VABREL_DATA_DIR="})
      if (entry.rfind(name, 0) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!replaced(*e)) env.push_back(*e);
  auto entry = [&env](const char* name, const std::string& value) {
    std::string text = name;
    text += '=';
    text.append(value);
    env.push_back(std::move(text));
  };
  entry("XDG_CONFIG_HOME", config_);
  entry("HOME", home_);
  entry("KIVO_BACKEND", "headless");
  entry("LANG", "C");
  for (const std::string& e : extra) {
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(env, [&name](const std::string& old) { return old.rfind(name, 0) == 0; });
    env.push_back(e);
  }
  return env;
}

pid_t ProgramTest::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  const std::string path = ProgramPath(program);
  std::vector<std::string> args{path};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = Environment(environment);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0) << path;
  started_.push_back(pid);
  return pid;
}

pid_t ProgramTest::StartTicker(std::vector<std::string> arguments, const std::vector<std::string>& environment) {
  arguments.insert(arguments.begin(), "-AppDir=" + app_);
  return Start("vabrel", arguments, environment);
}

pid_t ProgramTest::RunTickerInChild(std::vector<std::string> arguments, std::function<void()> before) {
  arguments.insert(arguments.begin(), "-AppDir=" + app_);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) {
    started_.push_back(pid);
    return pid;
  }
  setenv("HOME", home_.c_str(), 1);
  setenv("LANG", "C", 1);
  kivo::port::use_backend("headless");
  kivo::port::headless::control()->set_virtual_time(true);
  childBefore = std::move(before);
  std::vector<std::string> args{"vabrel"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  _exit(kventry(int(args.size()), argv.data(), ChildMain));
}

int ProgramTest::WaitExit(pid_t pid, double seconds) {
  const double end = Now() + seconds;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      std::erase(started_, pid);
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (Now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      std::erase(started_, pid);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool ProgramTest::Ended(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) != pid) return false;
  std::erase(started_, pid);
  return true;
}

std::vector<std::string> ProgramTest::LogTexts(const std::string& folder) const {
  std::string text;
  kvfile_readtext(text, ((folder.empty() ? app_ : folder) + "/vabrel.log").c_str());
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    lines.push_back(line.size() >= 20 ? line.substr(20) : line);  // "DD.MM.YYYY hh:mm:ss "
    start = end + 2;
  }
  return lines;
}

bool ProgramTest::WaitForLog(const std::string& text, double seconds, const std::string& folder) {
  const double end = Now() + seconds;
  do {
    for (const std::string& line : LogTexts(folder))
      if (line.find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (Now() < end);
  return false;
}

void ProgramTest::WriteSettings(const std::function<void()>& change, const std::string& folder) {
  kivo::port::use_backend("headless");
  const std::string target = folder.empty() ? app_ : folder;
  ResolveFolders(ParseTickerOptions({"-AppDir=" + target}));
  TickerState.main.slaveMode = false;
  SetDefaultSettings(TickerSettings, 1920);
  change();
  ASSERT_TRUE(SaveSettings());
  std::remove((target + "/vabrel.log").c_str());
}

}  // namespace vabrel::test
