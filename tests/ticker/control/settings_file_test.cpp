#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_support.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/control/settings_file.h"
#include "ticker/core/state.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/xbase/xbase.h"

namespace {

class SettingsFile : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir_.path()}));
    TickerSettings = TickerSettingsRecord{};
    TickerState.main.slaveMode = false;
    TickerState.main.secondInstance = false;
    TickerState.main.mainLoopStarted = false;
  }
  std::string Log() {
    std::string text;
    kvfile_readtext(text, dir_.file("vabrel.log").c_str());
    return text;
  }
  // A table as the ticker writes it, with the given cells changed.
  void WriteTable(const std::vector<std::tuple<int, int, std::string>>& cells) {
    SaveSettings();
    kvXBase table;
    ASSERT_TRUE(table.open(SettingsFilePath()));
    for (const auto& [record, field, text] : cells) table.writetext(record, field, text);
    ASSERT_TRUE(table.close());
  }
  kivo::test::TempDir dir_;
};

// Every field with a value other than its default (and inside its range).
TickerSettingsRecord Distinctive() {
  TickerSettingsRecord s;
  s.fontSpec = "Verdana,points=31";
  s.antialias = 0;
  s.textColor = 0x123456, s.textColor2 = 0x654321, s.backgroundColor = 0x0A0B0C, s.backgroundColor2 = 0xC0B0A0;
  s.extraColor1 = 0x111111, s.extraColor2 = 0x222222;
  s.outlineWidth = 3, s.outlineColorFixed = 1, s.outlineDarken = -40, s.outlineColor = 0x333333;
  s.shadowX = -7, s.shadowY = 9, s.shadowColorFixed = 1, s.shadowDarken = 120, s.shadowColor = 0x444444;
  s.lineX = 12, s.lineY = 900, s.lineWidth = 1500, s.glyphHeight = 44, s.yOffset = 6;
  s.frameWidth = 5, s.frameColor = 0x555555, s.frameStyle = 3, s.displayIndex = 1, s.fixTop = 1, s.fixBottom = 1;
  s.speed = 17, s.gdiMode = 0, s.syncLine = 300, s.dontStopMouse = 0, s.ignoreMouse = 1;
  s.alwaysOnTop = 1, s.fullScreen = 1, s.resizeDesktop = 0, s.overScreensaver = 1, s.stayOnDesktop = 0;
  s.hideRunMinutes = 10, s.hidePauseMinutes = 5, s.hideStartHour = 8, s.hideStartMinute = 30;
  s.autostart = 1, s.startDelay = 45, s.windowOnStart = 0, s.start2ndLine = 1, s.startFile = "/usr/bin/true";
  s.closeAction = 2, s.language = 1;
  s.dividerOn = 1, s.dividerText = "  <*>  ", s.dividerColor = 0x666666, s.dividerImage = 1;
  s.dividerImageFile = "http://example.org/d.png", s.dividerImageSize = 55, s.logoMode = 2, s.logoFile = "logo.bmp";
  s.imageMode = 3, s.imageModeSpare2 = 7, s.imageModeSpare3 = 8, s.imageModeSpare4 = 9;
  s.slideShow = 1, s.slideX = 100, s.slideY = 60, s.slideWidth = 640, s.slideHeight = 480;
  s.bgImageOn = 1, s.bgImageFile = "bg.png", s.bgImageX = 30, s.bgImageY = 70;
  s.messageMode = 5, s.textModeTab = 2, s.remoteOn = 1, s.remotePath = "ftp://host/m.txt";
  s.webfileOn = 1, s.webfileName = "mine", s.showDescription = 0, s.maxNews = 12, s.showTitle = 0;
  s.titleColor = 0x777777, s.updateFast = 1, s.updateFastOnce = 1, s.customMessages = 1, s.hour24 = 1;
  s.checkInterval = 15, s.checkOn = 1, s.checkColor = 0x888888, s.getQuotes = 1, s.quotesInterval = 90;
  s.quotesColor1 = 0x999999, s.quotesColor2 = 0xAAAAAA;
  s.serverMode = 1, s.clientMode = 1, s.shareFolder = "/srv/share", s.tickerName = "desk 7", s.nameAndGroups = 1;
  s.networkFolder = "/srv/net", s.groupFlags = 21, s.messageExpiry = 30, s.receiverMode = 2;
  s.passwordOn = 1, s.password = "xyzzy", s.denyHide = 1;
  return s;
}

TEST_F(SettingsFile, EveryFieldSurvivesASaveAndALoad) {
  const TickerSettingsRecord saved = Distinctive();
  TickerSettings = saved;
  ASSERT_TRUE(SaveSettings());
  TickerSettings = TickerSettingsRecord{};
  LoadSettings();
  EXPECT_TRUE(TickerSettings == saved);
  // Field by field, so a failure names the field.
  EXPECT_EQ(TickerSettings.dividerText, saved.dividerText);
  EXPECT_EQ(TickerSettings.shadowDarken, 120);
  EXPECT_EQ(TickerSettings.outlineDarken, -40);
  EXPECT_EQ(TickerSettings.syncLine, 300);
  EXPECT_EQ(TickerSettings.tickerName, "desk 7");
  EXPECT_NE(Log().find("settings created: " + SettingsFilePath()), std::string::npos);
}

TEST_F(SettingsFile, CellsAreWrittenAsTheTableLaysThemOut) {
  TickerSettings = Distinctive();
  TickerSettings.dividerText = "   +   ";
  TickerSettings.dividerColor = -1;
  TickerSettings.shadowDarken = -40;
  ASSERT_TRUE(SaveSettings());
  kvXBase table;
  ASSERT_TRUE(table.open(SettingsFilePath()));
  EXPECT_EQ(table.records(), 50);
  EXPECT_EQ(table.fields(), 8);
  EXPECT_EQ(table.fieldlength(1), 251);
  EXPECT_EQ(table.read(0, 0), "Font");
  EXPECT_EQ(table.read(13, 0), "");
  EXPECT_EQ(table.read(39, 0), "Netzwerk");
  EXPECT_EQ(table.read(1, 1), "123456");
  EXPECT_EQ(table.read(10, 1), ".   +   .");  // blanks survive the trimming reader
  EXPECT_EQ(table.read(10, 2), "");           // -1: no colour of its own
  EXPECT_EQ(table.read(28, 4), "216");        // -40 + 256
  EXPECT_EQ(table.read(24, 3), "99");
  EXPECT_EQ(table.read(45, 1), "");
  EXPECT_EQ(table.read(3, 7), "");
  table.close();
  TickerSettings = TickerSettingsRecord{};
  LoadSettings();
  EXPECT_EQ(TickerSettings.dividerText, "   +   ");
  EXPECT_EQ(TickerSettings.shadowDarken, -40);
  EXPECT_EQ(TickerSettings.dividerColor, -1);
}

TEST_F(SettingsFile, LoadRules) {
  struct Case {
    const char* what;
    std::vector<std::tuple<int, int, std::string>> cells;
    std::function<void(const TickerSettingsRecord&)> check;
  };
  const std::string user = kvusername();
  const Case cases[] = {
      {"a label containing Font is accepted", {{0, 0, "Fonts"}, {4, 1, "7"}},
       [](const auto& s) { EXPECT_EQ(s.speed, 7); }},
      {"speed above 20 is divided by 5", {{4, 1, "50"}}, [](const auto& s) { EXPECT_EQ(s.speed, 10); }},
      {"speed 20 stays", {{4, 1, "20"}}, [](const auto& s) { EXPECT_EQ(s.speed, 20); }},
      {"stayOnDesktop clears alwaysOnTop", {{11, 1, "1"}, {7, 1, "1"}},
       [](const auto& s) { EXPECT_EQ(s.alwaysOnTop, 0); }},
      {"forced flags", {{12, 1, "1"}, {6, 1, "1"}, {34, 3, "0"}},
       [](const auto& s) { EXPECT_EQ(s.dontLog, 0); EXPECT_EQ(s.checkForUpdates, 0); EXPECT_EQ(s.updateFastSpare, 1); }},
      {"empty name and network folder", {{39, 1, ""}, {39, 3, ""}},
       [&user](const auto& s) { EXPECT_EQ(s.tickerName, user); EXPECT_EQ(s.networkFolder, DefaultNetworkFolder()); }},
      {"record 24 without its marker", {{24, 1, "0"}, {24, 2, "250"}, {24, 3, ""}},
       [](const auto& s) { EXPECT_EQ(s.gdiMode, DefaultGdiMode()); EXPECT_EQ(s.syncLine, -1); }},
      {"short second colours take the first", {{1, 1, "abcdef"}, {1, 5, "ff"}, {1, 6, ""}},
       [](const auto& s) { EXPECT_EQ(s.textColor2, 0xABCDEF); EXPECT_EQ(s.backgroundColor2, s.backgroundColor); }},
      {"empty divider and colour cells", {{10, 1, ""}, {10, 2, ""}, {15, 3, ""}, {21, 4, "ab"}},
       [](const auto& s) {
         EXPECT_EQ(s.dividerText, "   +++   ");
         EXPECT_EQ(s.dividerColor, -1);
         EXPECT_EQ(s.checkColor, 0xFF0000);
         EXPECT_EQ(s.titleColor, -1);
       }},
      {"zeros that mean a default", {{2, 4, "0"}, {15, 1, "0"}, {27, 4, ""}, {27, 5, "0"}, {30, 3, "0"}, {17, 3, ""}},
       [](const auto& s) {
         EXPECT_EQ(s.glyphHeight, 37);
         EXPECT_EQ(s.checkInterval, 60);
         EXPECT_EQ(s.slideWidth, 100);
         EXPECT_EQ(s.slideHeight, 100);
         EXPECT_EQ(s.dividerImageSize, 100);
         EXPECT_EQ(s.shareFolder, ".");
       }},
      {"flags read any non-zero number as 1", {{7, 2, "-3"}, {0, 2, "junk"}},
       [](const auto& s) { EXPECT_EQ(s.fullScreen, 1); EXPECT_EQ(s.antialias, 0); }},
      {"numbers out of range are brought into it",
       {{2, 3, "2000000000"}, {2, 4, "-5"}, {3, 4, "9"}, {32, 1, "99999"}, {1, 1, "7fffffff"}, {23, 1, "4"}},
       [](const auto& s) {
         EXPECT_EQ(s.lineWidth, 30000);
         EXPECT_EQ(s.glyphHeight, 1);
         EXPECT_EQ(s.frameStyle, 3);
         EXPECT_EQ(s.outlineWidth, 10);
         EXPECT_EQ(s.textColor, 0xFFFFFF);
         EXPECT_EQ(s.language, 1);
       }},
      {"texts are cut at the cell width", {{36, 1, std::string(251, 'x')}},
       [](const auto& s) { EXPECT_EQ(s.startFile.size(), 250u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TickerSettings = TickerSettingsRecord{};
    WriteTable(c.cells);
    TickerSettings = TickerSettingsRecord{};
    LoadSettings();
    c.check(TickerSettings);
  }
}

TEST_F(SettingsFile, NoTableGivesTheFirstStartLook) {
  TickerSettings.language = 1;  // detected before the load
  LoadSettings();
  const TickerSettingsRecord& s = TickerSettings;
  EXPECT_NE(Log().find("could not open settings"), std::string::npos);
  EXPECT_EQ(s.textColor, 0xC0C0FF);
  EXPECT_EQ(s.backgroundColor2, 0x402080);
  EXPECT_EQ(s.fixBottom, 1);
  EXPECT_EQ(s.resizeDesktop, 1);
  EXPECT_EQ(s.outlineWidth, 1);
  EXPECT_EQ(s.outlineDarken, 250);
  EXPECT_EQ(s.outlineColorFixed, 0);
  EXPECT_EQ(s.shadowDarken, 100);
  EXPECT_EQ(s.frameColor, 0xFF8000);
  EXPECT_EQ(s.lineWidth, kvsetting("screenxs"));
  EXPECT_EQ(s.messageMode, kModeFeeds);  // headlines at once
  EXPECT_EQ(s.language, 1);
  EXPECT_EQ(s.windowOnStart, 1);
  EXPECT_TRUE(TickerState.line.scrollSuspended);
}

TEST_F(SettingsFile, TheSecondLineStartsWithoutWindowAndAutostart) {
  TickerState.main.secondInstance = true;
  LoadSettings();
  EXPECT_EQ(TickerSettings.closeAction, 2);
  EXPECT_EQ(TickerSettings.windowOnStart, 0);
  EXPECT_EQ(TickerSettings.autostart, 0);
}

TEST_F(SettingsFile, ATableWithoutTheFontLabelIsKeptAsBad) {
  WriteTable({{0, 0, "Colours"}, {4, 1, "9"}});
  LoadSettings();
  EXPECT_NE(Log().find("settings invalid"), std::string::npos);
  EXPECT_FALSE(kvfile_exists(SettingsFilePath().c_str()));
  kvXBase bad;
  ASSERT_TRUE(bad.open(SettingsFilePath() + ".bad"));
  EXPECT_EQ(bad.read(4, 1), "9");
  EXPECT_EQ(TickerSettings.textColor, 0xC0C0FF);  // first start
}

// A table cut off by a power failure (empty, or only part of its header)
// is kept for a look like a damaged one, not silently dropped.
TEST_F(SettingsFile, AnEmptyOrCutOffTableIsKeptAsBad) {
  WriteTable({{4, 1, "9"}});
  std::string whole;
  ASSERT_TRUE(kvfile_read(whole, SettingsFilePath().c_str()));
  for (size_t size : {size_t(0), size_t(20)}) {
    SCOPED_TRACE(size);
    const std::string cut = whole.substr(0, size);
    ASSERT_TRUE(kvfile_write(cut.data(), SettingsFilePath().c_str(), cut.size()));
    std::remove((SettingsFilePath() + ".bad").c_str());
    TickerSettings = TickerSettingsRecord{};
    LoadSettings();
    EXPECT_NE(Log().find("settings invalid"), std::string::npos);
    EXPECT_FALSE(kvfile_exists(SettingsFilePath().c_str()));
    std::string kept;
    ASSERT_TRUE(kvfile_read(kept, (SettingsFilePath() + ".bad").c_str()));
    EXPECT_EQ(kept, cut);
    EXPECT_EQ(TickerSettings.textColor, 0xC0C0FF);  // first start
  }
}

int injectedError = 0;
int FailTheTable(const char* path) { return std::string(path).find("vabrel_settings") != std::string::npos ? injectedError : 0; }

// A full or read-only disk: the save fails cleanly, the old table stays
// byte for byte and the log says why.
TEST_F(SettingsFile, ASaveOnAFullOrReadOnlyDiskKeepsTheOldTable) {
  const struct {
    int error;
    const char* reason;
  } cases[] = {{ENOSPC, "disk full"}, {EROFS, "read-only file system"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    TickerSettings.speed = 3;
    ASSERT_TRUE(SaveSettings());
    std::string before;
    ASSERT_TRUE(kvfile_read(before, SettingsFilePath().c_str()));
    TickerSettings.speed = 14;
    injectedError = c.error;
    kivo::core::set_file_write_fault(FailTheTable);
    EXPECT_FALSE(SaveSettings());
    kivo::core::set_file_write_fault(nullptr);
    EXPECT_NE(Log().find(std::string("!!!Could not save settings: ") + c.reason), std::string::npos);
    std::string after;
    ASSERT_TRUE(kvfile_read(after, SettingsFilePath().c_str()));
    EXPECT_EQ(after, before);
    kvdir_restart();
    EXPECT_EQ(kvdir_next("%s/*.tmp", dir_.path().c_str()), nullptr);
  }
}

TEST_F(SettingsFile, GarbageIsNoTable) {
  std::mt19937 random(7);
  for (size_t size : {0, 1, 31, 32, 33, 100, 1000, 100000}) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(random());
    kvfile_write(bytes.data(), SettingsFilePath().c_str(), size);
    TickerSettings = TickerSettingsRecord{};
    LoadSettings();
    EXPECT_EQ(TickerSettings.textColor, 0xC0C0FF) << size;
  }
}

TEST_F(SettingsFile, SlaveModeSavesNothing) {
  TickerState.main.slaveMode = true;
  EXPECT_TRUE(SaveSettings());
  TickerSettings.speed = 9;
  SaveSettingsWhenChanged();
  SaveSettingsWhenChanged();
  EXPECT_FALSE(kvfile_exists(SettingsFilePath().c_str()));
}

TEST_F(SettingsFile, AFailedSaveIsLogged) {
  kvmkdir(SettingsFilePath().c_str());  // a folder where the table belongs
  EXPECT_FALSE(SaveSettings());
  EXPECT_NE(Log().find("!!!Could not save settings"), std::string::npos);
  EXPECT_TRUE(kvdir_exists(SettingsFilePath().c_str()));
}

TEST_F(SettingsFile, ChangesAreSavedAfterAShortWhile) {
  LoadSettings();
  ASSERT_FALSE(kvfile_exists(SettingsFilePath().c_str()));
  SaveSettingsWhenChanged();  // nothing changed since the load
  EXPECT_FALSE(kvfile_exists(SettingsFilePath().c_str()));

  TickerSettings.speed = 11;
  SaveSettingsWhenChanged();
  EXPECT_FALSE(kvfile_exists(SettingsFilePath().c_str()));
  SaveSettingsWhenChanged();
  ASSERT_TRUE(kvfile_exists(SettingsFilePath().c_str()));
  kvXBase table;
  ASSERT_TRUE(table.open(SettingsFilePath()));
  EXPECT_EQ(table.readint(4, 1), 11);
}

// A save killed at any moment leaves the old table or the new one, never a
// damaged or missing one; the copies it left half-written go at the next load.
TEST_F(SettingsFile, ASaveKilledAtAnyMomentLeavesALoadableTable) {
  TickerSettings.speed = 1;
  ASSERT_TRUE(SaveSettings());
  std::mt19937 random(12);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        TickerSettings.speed = 1 + i % 2;
        SaveSettings();
      }
    }
    usleep(useconds_t(random() % 20000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    kvXBase table;
    ASSERT_TRUE(table.open(SettingsFilePath())) << round;
    ASSERT_EQ(table.read(0, 0), "Font") << round;
    const int speed = table.readint(4, 1);
    EXPECT_TRUE(speed == 1 || speed == 2) << round;
  }
  LoadSettings();
  kvdir_restart();
  EXPECT_EQ(kvdir_next("%s/*.tmp", dir_.path().c_str()), nullptr);
}

}  // namespace
