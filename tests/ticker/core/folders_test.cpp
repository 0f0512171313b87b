#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "support/test_support.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "toolkit/core/environment/environment.h"

namespace {

class Folders : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    const char* old = std::getenv("XDG_CONFIG_HOME");
    saved_ = old ? old : "";
    had_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
  }
  void TearDown() override {
    if (had_) setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    HeadlessTest::TearDown();
  }
  kivo::test::TempDir config_;
  std::string saved_;
  bool had_ = false;
};

TEST_F(Folders, DefaultIsTheUsersConfigurationFolder) {
  ResolveFolders(ParseTickerOptions({}));
  const std::string expected = config_.path() + "/Vabrel";
  EXPECT_EQ(AppData(), expected);
  EXPECT_EQ(AppData2(), expected);
  EXPECT_EQ(FontDir(), expected);
  EXPECT_TRUE(kvdir_exists(expected.c_str()));  // created
  EXPECT_EQ(InAppData("vabrel.log"), expected + "/vabrel.log");
  EXPECT_FALSE(BinDir().empty());
  EXPECT_EQ(BinDir().find('\\'), std::string::npos);
}

TEST_F(Folders, SwitchesMoveAppDataAndFontDirButNotAppData2) {
  kivo::test::TempDir other;
  ResolveFolders(ParseTickerOptions({"-AppDir=" + other.path() + "/sub/", "-FontDir=" + other.path()}));
  EXPECT_EQ(AppData(), other.path() + "/sub");  // no trailing slash, created
  EXPECT_TRUE(kvdir_exists(AppData().c_str()));
  EXPECT_EQ(FontDir(), other.path());
  EXPECT_EQ(AppData2(), config_.path() + "/Vabrel");
}

TEST_F(Folders, LocalDirIsBesideTheProgram) {
  ResolveFolders(ParseTickerOptions({"-localdir", "-AppDir=/ignored"}));
  EXPECT_EQ(AppData(), BinDir() + "/settings");
  kvfile_deleteall("%s/*", AppData().c_str());
  std::filesystem::remove_all(AppData());
}

int failingError = 0;
std::string failingFolder;
int FailBelowFolder(const char* path) {
  return std::string(path).rfind(failingFolder + "/", 0) == 0 ? failingError : 0;
}

// A folder that cannot be made, or that takes no file (a full or read-only
// disk), is replaced for the run by a temporary folder named after it, which
// takes over the user's settings and lists; companions find the same one.
TEST_F(Folders, AnAppDataThatCannotBeWrittenIsStoodInForByATemporaryFolder) {
  kivo::test::TempDir temp;
  setenv("TMPDIR", temp.path().c_str(), 1);
  kivo::test::TempDir other;
  kvfile_writetext("not a folder", other.file("file").c_str());
  const std::string readOnly = other.file("ro");
  kvmkdir(readOnly.c_str());
  for (const char* name : {"vabrel_settings.dbf", "feeds.txt", "msg.txt", "imagetext", "vabrel.log"})
    kvfile_writetext(std::string("old ") + name, (readOnly + "/" + name).c_str());
  const struct {
    std::string folder;
    int injected;
    int error;
  } cases[] = {{other.file("file") + "/below", 0, ENOTDIR}, {readOnly, EROFS, EROFS}, {readOnly, ENOSPC, ENOSPC}};
  std::string standIn;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    failingFolder = c.folder;
    failingError = c.injected;
    kivo::core::set_file_write_fault(c.injected ? FailBelowFolder : nullptr);
    ResolveFolders(ParseTickerOptions({"-AppDir=" + c.folder}));
    kivo::core::set_file_write_fault(nullptr);
    EXPECT_EQ(UnwritableAppData(), c.folder);
    EXPECT_EQ(UnwritableAppDataError(), c.error);
    EXPECT_EQ(AppData().rfind(temp.path() + "/vabrel-", 0), 0u) << AppData();
    EXPECT_EQ(FontDir(), AppData());
    EXPECT_TRUE(kvdir_exists(AppData().c_str()));
    if (c.folder == readOnly) {
      if (standIn.empty()) standIn = AppData();
      EXPECT_EQ(AppData(), standIn) << "the same folder stands in each time";
      std::string carried;
      ASSERT_TRUE(kvfile_readtext(carried, InAppData("feeds.txt").c_str()));
      EXPECT_EQ(carried, "old feeds.txt");
      EXPECT_FALSE(kvfile_exists(InAppData("vabrel.log").c_str())) << "only settings and lists are carried";
    }
  }
  // A folder that takes files is used as it is, and the test file is gone.
  ResolveFolders(ParseTickerOptions({"-AppDir=" + readOnly}));
  EXPECT_EQ(AppData(), readOnly);
  EXPECT_TRUE(UnwritableAppData().empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(readOnly), std::filesystem::directory_iterator()), 5);
  unsetenv("TMPDIR");
}

}  // namespace
