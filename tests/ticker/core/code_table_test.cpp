#include "ticker/core/code_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/test_support.h"
#include "ticker/core/ticker_text.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"

namespace {

class CodeTableTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    TickerSettings = TickerSettingsRecord{};
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path(), "-FontDir=" + dir.path()}));
    ForgetCodeTable();
  }
  void TearDown() override {
    ForgetCodeTable();
    HeadlessTest::TearDown();
  }
  std::string Log() const {
    std::string text;
    kvfile_read(text, dir.file("vabrel.log").c_str());
    return text;
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  kivo::test::TempDir dir;
};

TEST_F(CodeTableTest, CodesOfCharacters) {
  struct Case {
    uint32_t character;
    bool wide;       // a wide code rather than a byte
    int byte;        // the byte when not wide
  } cases[] = {
      {'A', false, 'A'},   {0xE9, false, 0xE9},  {0x20AC, false, 0x80},  // Latin-1 and code page 1252
      {0x201C, false, 0x93}, {0x3B1, true, 0},   {0x4E2D, true, 0},      // Greek, Han
      {0x5D0, true, 0},    {0x627, true, 0},     {0x1F600, true, 0},     // Hebrew, Arabic, beyond 16 bits
  };
  for (const Case& c : cases) {
    const int code = CodeForUnicode(c.character);
    SCOPED_TRACE(c.character);
    EXPECT_EQ(IsWideCode(code), c.wide);
    if (!c.wide) {
      EXPECT_EQ(code, c.byte);
    }
    EXPECT_EQ(UnicodeOfCode(code), c.character);
    EXPECT_EQ(CodeForUnicode(c.character), code);  // the same code every time
  }
  EXPECT_EQ(CodeForUnicode(0x110000), '?');
  // Bytes stored sign-extended in the text read back as their characters.
  EXPECT_EQ(UnicodeOfCode(0xFFE9), 0xE9u);
  EXPECT_EQ(UnicodeOfCode(0xFF80), 0x20ACu);
}

TEST_F(CodeTableTest, ThousandsOfCharactersWithoutClearing) {
  std::set<int> codes;
  StartCodeTableText();
  for (uint32_t u = 0x4E00; u < 0x4E00 + 3000; ++u) {
    const int code = CodeForUnicode(u);
    ASSERT_TRUE(IsWideCode(code)) << u;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 3000u);
  // Every code still stands for its character after all were handed out.
  for (uint32_t u = 0x4E00; u < 0x4E00 + 3000; ++u) EXPECT_EQ(UnicodeOfCode(CodeForUnicode(u)), u);
  EXPECT_EQ(Log().find("full"), std::string::npos);
  EXPECT_EQ(Log().find("cleared"), std::string::npos);
}

TEST_F(CodeTableTest, FullTableNeverTakesCodesOfTheTextShownAndLogsOnce) {
  // Text A fills the table and is shown.
  StartCodeTableText();
  for (int i = 0; i < kWideCodes; ++i) TouchCode(CodeForUnicode(0x4E00 + uint32_t(i)));
  const int first = CodeForUnicode(0x4E00);
  // The conversion of text B while A is shown: no entry may go.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(CodeForUnicode(0x3400 + uint32_t(i)), '?');
  EXPECT_EQ(UnicodeOfCode(first), 0x4E00u);
  EXPECT_EQ(Count(Log(), "code table full"), 1u);

  // Text C is built from characters of A's second half and new ones: the
  // new ones take entries of A's first half, used longest ago.
  StartCodeTableText();
  for (int i = kWideCodes / 2; i < kWideCodes; ++i) TouchCode(CodeForUnicode(0x4E00 + uint32_t(i)));
  StartCodeTableText();
  std::set<int> fresh;
  for (int i = 0; i < 100; ++i) {
    const int code = CodeForUnicode(0x3400 + uint32_t(i));
    ASSERT_TRUE(IsWideCode(code));
    EXPECT_LT(code - kCodeWideFirst, kWideCodes / 2);
    fresh.insert(code);
  }
  EXPECT_EQ(fresh.size(), 100u);
  for (int i = kWideCodes / 2; i < kWideCodes; ++i)
    ASSERT_EQ(UnicodeOfCode(kCodeWideFirst + i), 0x4E00u + uint32_t(i));
  // A reused entry tells the glyph pages through its stamp.
  const int reused = *fresh.begin();
  const uint32_t stamp = WideCodeSerial(reused);
  EXPECT_NE(stamp, 0u);
  EXPECT_EQ(Count(Log(), "code table full"), 1u);
}

TEST_F(CodeTableTest, FilesKeepCodesAcrossRunsAndEarlierTablesAreRebuilt) {
  const int han = CodeForUnicode(0x4E2D), alpha = CodeForUnicode(0x3B1);
  EXPECT_TRUE(CodeTableChanged());
  SaveCodeTable();
  EXPECT_FALSE(CodeTableChanged());
  std::string classic, wide;
  ASSERT_TRUE(kvfile_read(classic, dir.file(kCodeTableFile).c_str()));
  EXPECT_EQ(classic, std::string(size_t(kCodeTableBytes), '\0'));  // what an earlier version reads as empty
  ASSERT_TRUE(kvfile_read(wide, dir.file(kWideCodeTableFile).c_str()));
  EXPECT_EQ(wide.size(), size_t(kWideCodes) * 4);

  // A later run reads the same codes back (a converted text stays right).
  ForgetCodeTable();
  EXPECT_EQ(UnicodeOfCode(han), 0x4E2Du);
  EXPECT_EQ(UnicodeOfCode(alpha), 0x3B1u);
  EXPECT_EQ(CodeForUnicode(0x4E2D), han);

  // An earlier version's filled table: its strips are deleted, the table is
  // written back empty.
  ForgetCodeTable();
  ASSERT_TRUE(kvfile_write("\x41\x04\0\0", dir.file(kCodeTableFile).c_str(), 4));
  ASSERT_TRUE(kvmkdir(dir.file("cfont").c_str()));
  ASSERT_TRUE(kvfile_writetext("old", dir.file("cfont/cimg_old_0.pcx").c_str()));
  ASSERT_TRUE(kvfile_writetext("old", dir.file("cfont/cimg_old_x.fxs").c_str()));
  EXPECT_EQ(CodeForUnicode(0x441), CodeForUnicode(0x441));
  EXPECT_FALSE(kvfile_exists(dir.file("cfont/cimg_old_0.pcx").c_str()));
  EXPECT_FALSE(kvfile_exists(dir.file("cfont/cimg_old_x.fxs").c_str()));
  EXPECT_TRUE(CodeTableChanged());
  SaveCodeTable();
  ASSERT_TRUE(kvfile_read(classic, dir.file(kCodeTableFile).c_str()));
  EXPECT_EQ(classic, std::string(size_t(kCodeTableBytes), '\0'));

  // A hostile wide table: no Unicode, bytes of their own, twice the same.
  ForgetCodeTable();
  ASSERT_TRUE(kvfile_write("\xFF\xFF\xFF\xFF\xE9\0\0\0\x2D\x4E\0\0\x2D\x4E\0\0\xAC\x20\0\0",
                           dir.file(kWideCodeTableFile).c_str(), 20));
  EXPECT_EQ(UnicodeOfCode(kCodeWideFirst + 0), 0u);
  EXPECT_EQ(UnicodeOfCode(kCodeWideFirst + 1), 0u);
  EXPECT_EQ(UnicodeOfCode(kCodeWideFirst + 2), 0x4E2Du);
  EXPECT_EQ(UnicodeOfCode(kCodeWideFirst + 3), 0u);
  EXPECT_EQ(UnicodeOfCode(kCodeWideFirst + 4), 0u);
  EXPECT_EQ(CodeForUnicode(0x4E2D), kCodeWideFirst + 2);

  // A table whose one character sits far in: the free entries before it
  // are handed out first, then those after it; saved, it keeps every place.
  ForgetCodeTable();
  std::string sparse(size_t(kWideCodes) * 4, '\0');
  const int far = kWideCodes / 2;
  sparse[size_t(4 * far)] = '\x2D';
  sparse[size_t(4 * far + 1)] = '\x4E';
  ASSERT_TRUE(kvfile_write(sparse.data(), dir.file(kWideCodeTableFile).c_str(), sparse.size()));
  EXPECT_EQ(UnicodeOfCode(kCodeWideFirst + far - 1), 0u);
  EXPECT_EQ(UnicodeOfCode(kCodeWideFirst + kWideCodes - 1), 0u);
  EXPECT_EQ(CodeForUnicode(0x4E2D), kCodeWideFirst + far);
  for (int i = 0; i < far; ++i) ASSERT_EQ(CodeForUnicode(0x3000 + uint32_t(i)), kCodeWideFirst + i);
  EXPECT_EQ(CodeForUnicode(0x2E80), kCodeWideFirst + far + 1);
  EXPECT_EQ(WideCodeSerial(kCodeWideFirst + kWideCodes - 1), 0u);
  SaveCodeTable();
  ForgetCodeTable();
  EXPECT_EQ(UnicodeOfCode(kCodeWideFirst + far), 0x4E2Du);
  EXPECT_EQ(UnicodeOfCode(kCodeWideFirst + far + 1), 0x2E80u);
  EXPECT_EQ(UnicodeOfCode(kCodeWideFirst + 0), 0x3000u);
  ASSERT_TRUE(kvfile_read(wide, dir.file(kWideCodeTableFile).c_str()));
  EXPECT_EQ(wide.size(), size_t(kWideCodes) * 4);
}

}  // namespace
