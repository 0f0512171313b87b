#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/test_support.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"

namespace {

class Log : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir_.path()}));
    TickerSettings = TickerSettingsRecord{};
  }
  std::string Read(const std::string& name) {
    std::string text;
    kvfile_readtext(text, dir_.file(name).c_str());
    return text;
  }
  void WriteBytes(const std::string& name, size_t size) {
    kvfile_write(std::string(size, 'x').data(), dir_.file(name).c_str(), size);
  }
  kivo::test::TempDir dir_;
};

TEST_F(Log, LinesAreTimeStampedAndEndInCrLf) {
  LogLine("version %s", "6.0");
  LogLine("%d%%", 5);
  const std::string text = Read("vabrel.log");
  const std::regex line(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d version 6\.0\r\n\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d 5%\r\n)");
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

// A log that cannot be written says so once on standard error, not once
// per line; once it can be written again, a later failure is told again.
TEST_F(Log, ALogThatCannotBeWrittenSaysSoOnceOnStandardError) {
  kvmkdir(dir_.file("vabrel.log").c_str());  // a folder where the log belongs
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) LogLine("line %d", i);
  std::string err = testing::internal::GetCapturedStderr();
  const std::string told = "vabrel: cannot write the log " + dir_.file("vabrel.log") + ": ";
  EXPECT_EQ(err.find(told), 0u) << err;
  EXPECT_EQ(err.find(told, 1), std::string::npos) << err;
  std::filesystem::remove(dir_.file("vabrel.log"));
  LogLine("back");
  std::filesystem::remove(dir_.file("vabrel.log"));
  kvmkdir(dir_.file("vabrel.log").c_str());
  testing::internal::CaptureStderr();
  LogLine("again");
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find(told), 0u) << err;
}

TEST_F(Log, NothingIsWrittenWhileDontLogIsInForce) {
  TickerSettings.dontLog = 1;
  LogLine("hidden");
  EXPECT_FALSE(kvfile_exists(dir_.file("vabrel.log").c_str()));
}

TEST_F(Log, RotatesOnlyAboveTheLimit) {
  WriteBytes("vabrel.log", 3000000);
  EXPECT_FALSE(RotateLog());
  EXPECT_EQ(kvfile_size(dir_.file("vabrel.log").c_str()), 3000000);

  WriteBytes("vabrel.log", 3000001);
  EXPECT_TRUE(RotateLog());
  EXPECT_FALSE(kvfile_exists(dir_.file("vabrel.log").c_str()));
  EXPECT_EQ(kvfile_size(dir_.file("1vabrel.log").c_str()), 3000001);
}

TEST_F(Log, RotationShiftsTheCopiesAndDropsTheNinth) {
  for (int n = 1; n <= 9; ++n) kvfile_writetext(std::to_string(n), dir_.file(std::to_string(n) + "vabrel.log").c_str());
  WriteBytes("vabrel.log", 3000001);
  ASSERT_TRUE(RotateLog());
  EXPECT_EQ(kvfile_size(dir_.file("1vabrel.log").c_str()), 3000001);
  for (int n = 2; n <= 9; ++n) EXPECT_EQ(Read(std::to_string(n) + "vabrel.log"), std::to_string(n - 1));
  EXPECT_FALSE(kvfile_exists(dir_.file("10vabrel.log").c_str()));
  LogLine("fresh");
  EXPECT_NE(Read("vabrel.log").find("fresh"), std::string::npos);
}

}  // namespace
