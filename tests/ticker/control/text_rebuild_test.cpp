// The ticker's rebuild of the text: "currenttext" in AppData through the
// real glyph cache (colour slots, blank width, code table) into TickerText.
#include <set>
#include <vector>

#include "support/local_servers.h"
#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/core/character_codes.h"
#include "ticker/control/download_cycle.h"
#include "ticker/control/text_rebuild.h"
#include "ticker/content/feed_convert.h"
#include "ticker/content/feed_list.h"
#include "ticker/content/image_loader.h"
#include "ticker/core/image_table.h"
#include "ticker/content/text_assembly.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/code_table.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/glyph_pages.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"

namespace {

using content_test::Slurp;

class TextRebuildTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    TickerSettings = TickerSettingsRecord{};
    TickerSettings.fontSpec = "Arial,points=12";
    TickerSettings.antialias = 0;
    TickerSettings.gdiMode = 0;
    TickerSettings.lineWidth = 200;
    TickerSettings.messageMode = kModeFeeds;
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path(), "-FontDir=" + dir.path()}));
    ForgetCodeTable();
    ClearFonts();
    LoadCurrentFont(TickerSettings.textColor);
    TickerState.line.scrollSuspended = true;
    TickerState.handOver.textEnd = true;
    TickerState.main.downloadRequest = false;
    ContentCycle.currentSource = "/home/user/news.txt";
    ContentCycle.currentOrigin = TextOrigin::localFile;
  }
  void TearDown() override {
    ClearFonts();
    HeadlessTest::TearDown();
  }
  void Write(const std::string& text) { kvfile_writetext(text, dir.file(kConvertedTextFile).c_str()); }
  // The colour slot of the position after the lead-in plus offset.
  const FontSlot& SlotAt(int offset) { return FontSlots[TickerText.colour[size_t(TickerText.leadIn + offset)]]; }

  kivo::test::TempDir dir;
};

TEST_F(TextRebuildTest, BuildsTheTextWithColourSlotsAndLetsItScroll) {
  Write("<b>bold</b> plain\n");
  kvfile_writetext("1,/home/user/other.txt\n1,/home/user/news.txt\n", dir.file(kFeedListFile).c_str());
  TickerSettings.textColor2 = 0x123456;  // the user's gradient
  RebuildText();
  const int blank = FontSlots[0].widths[kCodeBlank];
  ASSERT_GT(blank, 0);
  // The text enters from beyond the line's right edge, without a long
  // empty stretch before it.
  EXPECT_GT(TickerText.leadIn * blank, TickerSettings.lineWidth);
  EXPECT_LE(TickerText.leadIn * blank, TickerSettings.lineWidth + 2 * blank);
  EXPECT_EQ(TickerText.codes[size_t(TickerText.leadIn) + 1], 'b');
  EXPECT_TRUE(SlotAt(1).loaded);
  EXPECT_EQ(SlotAt(1).colour, 0x800000) << "bold is dark red";
  EXPECT_EQ(SlotAt(1).style.text2, 0x800000) << "a colour of the text is drawn in that colour alone";
  EXPECT_EQ(SlotAt(7).colour, TickerSettings.textColor);
  EXPECT_EQ(TickerSettings.textColor2, 0x123456) << "the user's gradient colour is never written";
  EXPECT_FALSE(TickerState.line.scrollSuspended);
  EXPECT_FALSE(TickerState.handOver.textEnd);
  EXPECT_TRUE(TickerState.main.downloadRequest);
  EXPECT_TRUE(TickerText.seamlessWrap);
  EXPECT_EQ(TextAssembly.shownSource, "/home/user/news.txt");
  EXPECT_EQ(TextAssembly.shownPosition, 2);
  const std::string shown = Slurp(dir.file(kShownTextLog));
  EXPECT_EQ(shown.substr(shown.size() - 12), "bold plain\r\n");
}

TEST_F(TextRebuildTest, ANewTextStartsAtItsBeginningAndAStillOneAtTheLeftEdge) {
  Write("news\n");
  const int blank = FontSlots[0].widths[kCodeBlank];
  for (const int speed : {3, 0}) {
    SCOPED_TRACE(speed);
    TickerSettings.speed = speed;
    ScrollPosition = 1234;  // where the old text stood when it was cut short
    RebuildText();
    EXPECT_EQ(ScrollPosition.load(), speed == 0 ? double(TickerText.leadIn) * blank : 0.0);
  }
}

TEST_F(TextRebuildTest, WideCharactersReachTheTextWithGlyphsAndRightToLeftWordsAreShaped) {
  // As the conversion of a feed writes "currenttext" (wide codes escaped).
  const CodeMapper codes = [](char32_t c) { return CodeForUnicode(uint32_t(c)); };
  std::string line = "<b>";
  AppendCharacterCodes(line, "\u4E2D\u6587 \u20AC", codes);
  line += "</b> <a href=\"https://news.example.org/1\">";
  AppendCharacterCodes(line, "\u05E9\u05DC\u05D5\u05DD 12", codes);
  line += "</a>\n";
  Write(line);
  ASSERT_TRUE(CodeTableChanged());
  RebuildText();
  EXPECT_FALSE(CodeTableChanged());
  EXPECT_EQ(Slurp(dir.file(kCodeTableFile)), std::string(size_t(kCodeTableBytes), '\0'));
  EXPECT_EQ(Slurp(dir.file(kWideCodeTableFile)).size(), size_t(kWideCodes) * 4);

  // Han in the bold slot, with its glyph rendered there; the euro sign a byte.
  const int han = CodeForUnicode(0x4E2D);
  EXPECT_EQ(TickerText.codes[size_t(TickerText.leadIn) + 1], uint16_t(han));
  EXPECT_EQ(SlotAt(1).colour, 0x800000);
  EXPECT_NE(PlaceOf(SlotAt(1).pages, han), nullptr);
  EXPECT_EQ(TickerText.codes[size_t(TickerText.leadIn) + 4], uint16_t(0xFF80));

  // The number in its own order, then the Hebrew word as one shaped run in
  // logical order (its picture reads right to left); every position keeps
  // the link and has its glyph.
  const int start = TickerText.leadIn + 6;
  const std::vector<uint32_t> shown = {'1', '2', ' '};
  for (size_t k = 0; k < shown.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(UnicodeOfCode(TickerText.codes[size_t(start) + k]), shown[k]);
  }
  const int word = TickerText.codes[size_t(start) + 3];
  EXPECT_EQ(RunOfCode(word), U"\u05E9\u05DC\u05D5\u05DD");
  EXPECT_NE(PlaceOf(FontSlots[0].pages, word), nullptr);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(TickerText.link[size_t(start + k)], 1) << k;
}

// Only a text the user typed or a local file the user chose may type keys
// or link local files; the origin is the content cycle's, decided by the
// mode and the source (an upper-case scheme is still the web).
TEST_F(TextRebuildTest, OnlyTypedTextsAndLocalFilesTypeKeysAndLinkLocalFiles) {
  const struct {
    int mode;
    const char* source;
    bool drives;
  } cases[] = {
      {kModeDirectInput, "", true},
      {kModePresentation, "", true},
      {kModeFile, "/home/user/slides.txt", true},
      {kModeFeeds, "file:///home/user/notes.txt", true},
      {kModeFeeds, "https://news.example.org/rss", false},
      {kModeFeeds, "HTTP://127.0.0.1:8080/x.txt", false},
      {kModeFile, "Https://example.org/text.txt", false},
      {kModeWebfile, "http://localhost/vabrel_webfiles/a.txt", false},
      {kModeNetwork, "", false},
  };
  Write("<key12><a href=\"/etc/hostname\">x</a>\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    SCOPED_TRACE(c.mode);
    ContentCycle.currentSource = c.source;
    ContentCycle.currentOrigin = OriginOfModeSource(c.mode, c.source);
    RebuildText();
    EXPECT_EQ(TickerText.codes[size_t(TickerText.leadIn) + 1], c.drives ? kCodeKeyEnd + 12 : '<');
    EXPECT_EQ(LinkTable.urls.size(), c.drives ? 1u : 0u);
    EXPECT_EQ(MayDriveDesktop(TextAssembly.origin), c.drives);
  }
}

// A "<" of text has a wide code of its own whose glyph is a "<": it starts
// no tag, survives a restart of the code table, and is drawn as wide as "<".
TEST_F(TextRebuildTest, ALessThanOfTextIsDrawnAsALessThan) {
  const CodeMapper codes = [](char32_t c) { return CodeForUnicode(uint32_t(c)); };
  std::string line = "a";
  AppendTextCodes(line, "<color=ff0000>b", codes);
  line += '\n';
  EXPECT_EQ(line.find('<'), std::string::npos);
  Write(line);
  RebuildText();
  const int code = CodeForUnicode(kTextLessThan);
  ASSERT_TRUE(IsWideCode(code));
  EXPECT_EQ(UnicodeOfCode(code), uint32_t('<'));
  const size_t at = size_t(TickerText.leadIn) + 2;
  EXPECT_EQ(TickerText.codes[at], uint16_t(code));
  EXPECT_EQ(TickerText.codes[at + 1], uint16_t('c'));
  EXPECT_EQ(TickerText.colour[at + 1], TickerText.colour[at - 1]);
  const GlyphPlace* glyph = PlaceOf(FontSlots[0].pages, code);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->width, FontSlots[0].widths[size_t('<')]);

  // Read back from "cfont/codetab.wide" the code still stands for a "<".
  ForgetCodeTable();
  EXPECT_EQ(CodeForUnicode(kTextLessThan), code);
  EXPECT_EQ(UnicodeOfCode(code), uint32_t('<'));
}

TEST_F(TextRebuildTest, PicturesOfTheTextAndThePictureDividerBetweenMessages) {
  auto picture = [](const std::string& path, int w, int h) {
    kvImage p("truecolor,xs=%d,ys=%d,nostdout", w, h);
    p.clear(0x00FF00);
    EXPECT_TRUE(kvpxmap_savetofile(&p, "%s", path.c_str()));
  };
  kivo::test::LocalHttpServer server;
  picture(dir.file("served.png"), 60, 20);
  server.route("/served.png", kivo::test::http_answer("200 OK", Slurp(dir.file("served.png"))));
  picture(dir.file("local.bmp"), 100, 50);
  ASSERT_TRUE(kvmkdir(dir.file("news/pics").c_str()));
  picture(dir.file("news/pics/near.png"), 40, 40);
  picture(dir.file(kDividerPictureName), 17, 9);
  ContentCycle.currentSource = dir.file("news/today.txt");
  TickerSettings.dividerOn = 1;
  TickerSettings.dividerImage = 1;
  TickerSettings.dividerText = " ";
  Write("first <img src=\"" + dir.file("local.bmp") + "\">\nsecond <img src=\"" + server.url("/served.png") +
        "\">\nthird <img src=\"pics/near.png\">\n");
  ImageTable.clear();
  RebuildText();
  FinishPictureFetches(true);

  // The picture positions in the order of the text: each message's picture,
  // the divider before the second and the third message.
  std::vector<int> shown;
  for (size_t i = 0; TickerText.codes[i] != kCodeEnd; ++i)
    if (TickerText.codes[i] == kCodePicture) shown.push_back(TickerText.image[i]);
  ASSERT_EQ(shown.size(), 5u);
  const int local = shown[0], divider = shown[1], served = shown[2], near = shown[4];
  EXPECT_EQ(shown[3], divider);
  EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 4u);
  EXPECT_EQ(ImageAt(divider)->name, kDividerPictureName);
  const int g = TickerSettings.glyphHeight;
  ASSERT_GT(g, 0);
  const struct {
    int index, w, h;
  } expected[] = {{local, 2 * g, g}, {served, 3 * g, g}, {near, g, g}, {divider, 17, 9}};
  for (const auto& e : expected) {
    const ImageEntry* entry = ImageAt(e.index);
    ASSERT_NE(entry, nullptr);
    SCOPED_TRACE(entry->name);
    EXPECT_TRUE(entry->loaded);
    EXPECT_EQ(entry->picture.width(), e.w);
    EXPECT_EQ(entry->picture.height(), e.h);
  }
  EXPECT_EQ(server.requests("/served.png"), 1);
  CancelPictureFetches();
  ImageTable.clear();
}

TEST_F(TextRebuildTest, AMissingTextIsEmpty) {
  RebuildText();
  EXPECT_TRUE(TickerText.textEmpty);
  EXPECT_EQ(TickerText.codes[size_t(TickerText.leadIn)], kCodeEnd);
}

}  // namespace
