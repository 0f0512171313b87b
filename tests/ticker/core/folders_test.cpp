#include <gtest/gtest.h>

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

TEST_F(Folders, AnAppDataThatCannotBeMadeFallsBackToBinDir) {
  kivo::test::TempDir other;
  kvfile_writetext("not a folder", other.file("file").c_str());
  ResolveFolders(ParseTickerOptions({"-AppDir=" + other.file("file") + "/below"}));
  EXPECT_EQ(AppData(), BinDir());
}

}  // namespace
