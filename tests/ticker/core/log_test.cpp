#include <gtest/gtest.h>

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
