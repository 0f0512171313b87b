// The content switches: -convert of a file and of an address, OPML import
// and export from the command line.
#include <cstdlib>

#include "support/local_servers.h"
#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/content_command_line.h"
#include "ticker/content/feed_list.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/text/text.h"

namespace {

class ContentSwitches : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    kivo::test::bypass_proxies_for_local_servers();
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path()}));
    TickerSettings = TickerSettingsRecord{};
  }
  kivo::test::TempDir dir;
};

TEST_F(ContentSwitches, ConvertPrintsTheTextACycleMakesAndTouchesNothing) {
  std::string text, messages;
  ASSERT_TRUE(ConvertForCommandLine(kivo::test::source_path("tests/fixtures/feeds/rss_iso8859_1.xml"), text, messages));
  EXPECT_EQ(text, "Zeitung für alle: <a href=\"https://zeitung.example.de/1\">Preis: 5 € für “Kaffee”</a>\n");
  EXPECT_NE(messages.find("[t] is a file\n"), std::string::npos) << messages;
  EXPECT_NE(messages.find("conversion ok, 1 entries\n"), std::string::npos) << messages;
  EXPECT_FALSE(kvfile_exists(dir.file("rss4").c_str())) << "the ticker's folder is left alone";

  kivo::test::LocalHttpServer server;
  server.route("/plain.txt", kivo::test::http_answer("200 OK", "plain \xC3\xA4 text\n"));
  ASSERT_TRUE(ConvertForCommandLine(server.url("/plain.txt"), text, messages));
  EXPECT_EQ(text, "plain ä text\n");
  // Hundreds of characters beyond code page 1252 come out as they went in.
  std::string many;
  for (char32_t c = 0x4E00; c < 0x4E00 + 600; ++c) kivo::core::append_utf8(many, c);
  many += " \u05E9\u05DC\u05D5\u05DD \u0928\u0908\n";
  server.route("/many.txt", kivo::test::http_answer("200 OK", many));
  ASSERT_TRUE(ConvertForCommandLine(server.url("/many.txt"), text, messages));
  EXPECT_EQ(text, many);
  EXPECT_FALSE(ConvertForCommandLine(dir.file("missing.xml"), text, messages));
}

TEST_F(ContentSwitches, OpmlSwitchesImportAndExport) {
  kvfile_writetext("1,https://have.example/rss\n", dir.file(kFeedListFile).c_str());
  kvfile_writetext("<opml version=\"2.0\"><body><outline text=\"N\" xmlUrl=\"https://new.example/rss\"/></body></opml>",
                   dir.file("in.opml").c_str());
  int code = -1;
  ASSERT_TRUE(RunContentSwitches(ParseTickerOptions({"-importopml=" + dir.file("in.opml")}), code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(content_test::Slurp(dir.file(kFeedListFile)), "1,https://have.example/rss\n1,https://new.example/rss [N]\n");
  ASSERT_TRUE(RunContentSwitches(ParseTickerOptions({"-exportopml=" + dir.file("out.opml")}), code));
  EXPECT_EQ(code, 0);
  EXPECT_NE(content_test::Slurp(dir.file("out.opml")).find("xmlUrl=\"https://new.example/rss\""), std::string::npos);
  ASSERT_TRUE(RunContentSwitches(ParseTickerOptions({"-importopml=" + dir.file("missing.opml")}), code));
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(RunContentSwitches(ParseTickerOptions({"-slave"}), code));
}

}  // namespace
