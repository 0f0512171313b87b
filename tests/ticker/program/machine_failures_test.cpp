// The ticker on a machine that fails it: a full disk, a read-only folder.
// Write failures are injected through the toolkit's file writer in a ticker
// that runs in a child of the test.
#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_support.h"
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
int FullFontFolder(const char* path) { return std::string(path).find("/cfont/") != std::string::npos ? ENOSPC : 0; }

size_t Count(const std::vector<std::string>& log, const std::string& text) {
  return size_t(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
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

}  // namespace
}  // namespace vabrel::test
