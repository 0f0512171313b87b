// The ticker on a machine that fails it: a full disk, a read-only folder.
// Write failures are injected through the toolkit's file writer in a ticker
// that runs in a child of the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "program_support.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/app/ticker_main.h"
#include "toolkit/core/environment/environment.h"

namespace vabrel::test {
namespace {

namespace fs = std::filesystem;

class MachineFailures : public ProgramTest {
 protected:
  // Waits for the ticker's main loop, then stops it.
  void RunOnce(pid_t pid) {
    ASSERT_TRUE(WaitForLog("mainloop", 60));
    kvfile_writetext(".", InApp("stopsilent").c_str());
    ASSERT_EQ(WaitExit(pid, 30), 0);
  }
};

// Every write below a folder named "cfont" fails as on a full disk.
int FullFontFolder(const char* path) {
  return std::string(path).find("/cfont/") != std::string::npos ? ENOSPC : 0;
}

size_t Count(const std::vector<std::string>& log, const std::string& text) {
  return size_t(std::count_if(log.begin(), log.end(),
                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

std::vector<std::string> WidthFiles(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".fxs") found.push_back(e.path().string());
  return found;
}

// A full font folder must not leave a set that a later start takes as
// complete: the first start renders and keeps nothing, the second renders
// and keeps the whole set, a width file cut to nothing is rendered anew.
TEST_F(MachineFailures, AGlyphCacheWrittenOnAFullDiskIsRenderedAgainAtTheNextStart) {
  const std::string cache = InApp("cfont");
  RunOnce(RunTickerInChild({}, [] { kivo::core::set_file_write_fault(FullFontFolder); }));
  std::vector<std::string> log = LogTexts();
  EXPECT_EQ(Count(log, "ok, cached font loaded"), 0u);
  EXPECT_GE(Count(log, "could not write the glyph cache in " + app() + ": disk full"), 1u);
  EXPECT_TRUE(WidthFiles(cache).empty());

  std::remove(InApp("vabrel.log").c_str());
  RunOnce(RunTickerInChild({}, [] {}));
  log = LogTexts();
  EXPECT_EQ(Count(log, "ok, cached font loaded"), 0u);
  EXPECT_GE(Count(log, "ok, font loaded"), 1u);
  const std::vector<std::string> widths = WidthFiles(cache);
  ASSERT_FALSE(widths.empty());
  for (const std::string& file : widths) EXPECT_EQ(kvfile_size(file.c_str()), 1024);

  // What a full disk left before: strips in place, an empty width file.
  for (const std::string& file : widths) kvfile_write("", file.c_str(), 0);
  std::remove(InApp("vabrel.log").c_str());
  RunOnce(RunTickerInChild({}, [] {}));
  log = LogTexts();
  EXPECT_GE(Count(log, "cached font incomplete, render it anew"), 1u);
  EXPECT_EQ(Count(log, "ok, cached font loaded"), 0u);
  for (const std::string& file : widths) EXPECT_EQ(kvfile_size(file.c_str()), 1024);

  std::remove(InApp("vabrel.log").c_str());
  RunOnce(RunTickerInChild({}, [] {}));
  EXPECT_GE(Count(LogTexts(), "ok, cached font loaded"), 1u);
}

// The converted text that the full disk did not take is shown all the same:
// the line never hides for a disk error.
int FullForCurrentText(const char* path) {
  const std::string p = path;
  return p.size() >= 12 && p.compare(p.size() - 12, 12, "/currenttext") == 0 ? ENOSPC : 0;
}

TEST_F(MachineFailures, ATextTheDiskDidNotTakeIsShownAllTheSame) {
  const std::string data = fs::path(ProgramPath("vabrel")).parent_path().string() + "/data";
  const pid_t ticker = RunTickerInChild({}, [data] {
    setenv("VABREL_DATA_DIR", data.c_str(), 1);  // the greeting feed
    // The news feeds after the greeting go where nothing listens.
    setenv("http_proxy", "http://127.0.0.1:9", 1);
    setenv("https_proxy", "http://127.0.0.1:9", 1);
    kivo::core::set_file_write_fault(FullForCurrentText);
  });
  ASSERT_TRUE(WaitForLog("could not write currenttext: disk full", 60));
  std::string shown;
  for (int i = 0; i < 100 && shown.find("Welcome to Vabrel, your news ticker") == std::string::npos; ++i) {
    Sleep(0.1);
    kvfile_readtext(shown, InApp("messages.txt").c_str());
  }
  EXPECT_NE(shown.find("Welcome to Vabrel: Welcome to Vabrel, your news ticker"), std::string::npos) << shown;
  EXPECT_EQ(Count(LogTexts(), "file is empty"), 0u);
  EXPECT_FALSE(kvfile_exists(InApp("currenttext").c_str()));
  kvfile_writetext(".", InApp("stopsilent").c_str());
  EXPECT_EQ(WaitExit(ticker, 30), 0);
}

// A huge "msg.txt" is refused before it is copied, with one log line
// however many cycles pass.
TEST_F(MachineFailures, AHugeMessageFileIsRefusedOnceAndNeverCopied) {
  WriteSettings([] { TickerSettings.messageMode = kModeDirectInput; });
  const std::string messages = InApp("msg.txt");
  kvfile_writetext("small", messages.c_str());
  fs::resize_file(messages, 100u << 20);  // sparse: no disk space taken
  const pid_t ticker = RunTickerInChild({}, [] {});
  ASSERT_TRUE(WaitForLog("msg.txt refused: 104857600 bytes, more than 67108864", 60));
  const double end = Now() + 30;
  while (Count(LogTexts(), "Ok.") < 2 && Now() < end) Sleep(0.05);
  ASSERT_GE(Count(LogTexts(), "Ok."), 2u) << "two cycles at least";
  EXPECT_EQ(Count(LogTexts(), "msg.txt refused"), 1u);
  EXPECT_EQ(kvfile_size(InApp("currenttext.txt").c_str()), 0);

  kvfile_writetext(".", InApp("stopsilent").c_str());
  EXPECT_EQ(WaitExit(ticker, 30), 0);
}

// The child's settings of the read-only test: the folder whose writes fail,
// where the message box's text and standard error go.
std::string readOnlyFolder, boxFile;
int ReadOnlyFolder(const char* path) {
  return std::string(path).rfind(readOnlyFolder + "/", 0) == 0 ? EROFS : 0;
}
// The box's text, and whether the line already ran when it came.
void RecordBox(const std::string& text) {
  const bool lineRan = TickerState.main.mainLoopStarted && !TickerState.line.scrollSuspended;
  kvfile_writetext(text + (lineRan ? "\n[the line ran]" : "\n[the line waited]"), boxFile.c_str());
}

// A read-only application-data folder: one message box says why, once the
// line runs (the box waits for its answer and must not hold the line back), the run keeps its settings and log in a temporary
// folder (the log on standard error too), and the line shows the user's
// headlines; the folder itself is left as it was.
TEST_F(MachineFailures, AReadOnlyFolderRunsInATemporaryFolderAndSaysWhy) {
  const std::string data = fs::path(ProgramPath("vabrel")).parent_path().string() + "/data";
  const std::string temp = config() + "/tmp";
  kvmkdir(temp.c_str());
  const pid_t ticker = RunTickerInChild({}, [this, data, temp] {
    setenv("VABREL_DATA_DIR", data.c_str(), 1);
    setenv("http_proxy", "http://127.0.0.1:9", 1);
    setenv("https_proxy", "http://127.0.0.1:9", 1);
    setenv("TMPDIR", temp.c_str(), 1);
    readOnlyFolder = app();
    boxFile = config() + "/box.txt";
    if (!std::freopen((config() + "/stderr.txt").c_str(), "w", stderr)) _exit(3);
    kivo::core::set_file_write_fault(ReadOnlyFolder);
    StartupMessage = RecordBox;
  });
  std::vector<std::string> standIns;
  for (int i = 0; i < 600 && standIns.empty(); ++i) {
    Sleep(0.05);
    for (const auto& e : fs::directory_iterator(temp)) standIns.push_back(e.path().string());
  }
  ASSERT_EQ(standIns.size(), 1u);
  const std::string standIn = standIns[0];
  ASSERT_TRUE(WaitForLog("mainloop", 60, standIn));
  std::string shown;
  for (int i = 0; i < 100 && shown.find("Welcome to Vabrel, your news ticker") == std::string::npos; ++i) {
    Sleep(0.1);
    kvfile_readtext(shown, (standIn + "/messages.txt").c_str());
  }
  EXPECT_NE(shown.find("Welcome to Vabrel: Welcome to Vabrel, your news ticker"), std::string::npos) << shown;
  kvfile_writetext(".", (standIn + "/stopsilent").c_str());
  ASSERT_EQ(WaitExit(ticker, 30), 0);

  std::string box;
  ASSERT_TRUE(kvfile_readtext(box, (config() + "/box.txt").c_str()));
  EXPECT_EQ(box.rfind("Vabrel cannot write its folder " + app() +
                          ": read-only file system.\nSettings and log are kept in " + temp + "/vabrel-",
                      0),
            0u)
      << box;
  EXPECT_NE(box.find("\n[the line ran]"), std::string::npos) << box;
  std::string err;
  kvfile_readtext(err, (config() + "/stderr.txt").c_str());
  EXPECT_NE(err.find("vabrel: cannot write " + app() + " (read-only file system)"), std::string::npos) << err;
  EXPECT_NE(err.find("vabrel: mainloop"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(app())) << "nothing written into the read-only folder";
}

}  // namespace
}  // namespace vabrel::test
