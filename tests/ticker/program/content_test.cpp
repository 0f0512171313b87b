// The real ticker's content: -convert prints a source's text and touches
// nothing; a first start without network shows the greeting feed; a text
// from the web never types keys or links local files, whatever the case of
// its scheme.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "program_support.h"
#include "support/local_servers.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"

namespace vabrel::test {
namespace {

using Content = ProgramTest;

TEST_F(Content, ConvertPrintsTheTextOfASourceAndEnds) {
  const std::string command = "KIVO_BACKEND=headless '" + ProgramPath("vabrel") + "' '-AppDir=" + app() +
                              "' '-convert=" + kivo::test::source_path("tests/fixtures/feeds/rdf_rss1.xml") +
                              "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out,
            "RDF Site: <a href=\"https://rdf.example.org/one\">One: First of two</a>\n"
            "<a href=\"https://rdf.example.org/two\">Two</a>\n");
  EXPECT_FALSE(kvfile_exists(InApp("vabrel.log").c_str()));
  EXPECT_FALSE(kvfile_exists(InApp("vabrel_settings.dbf").c_str()));
}

// A "<" a feed escaped is text: -convert writes it "&lt;", so that no
// colour, picture or key tag is made from a field.
TEST_F(Content, ConvertKeepsEscapedMarkupOfAFeedAsText) {
  const std::string command = "KIVO_BACKEND=headless '" + ProgramPath("vabrel") + "' '-AppDir=" + app() +
                              "' '-convert=" + kivo::test::source_path("tests/fixtures/feeds/rss_escaped_markup.xml") +
                              "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out,
            "Escapes: <a href=\"https://feed.example/1\">First: desc &lt;color=ff0000 red</a>\n"
            "<a href=\"https://feed.example/2\">Second &lt;img src=http://10.0.0.1/admin?x</a>\n"
            "<a href=\"https://feed.example/3\"><b>Bold</b> a &lt; b &lt;key5: local &lt;spacekey</a>\n");
}

// "HTTP://" is a web address too: the text fetched from it shows its key
// marker as text, and its link to a local file is not taken.
TEST_F(Content, AnUpperCaseSchemeIsStillTheWeb) {
  kivo::test::LocalHttpServer server;
  server.route("/x.txt", kivo::test::http_answer("200 OK", "Hello <key5> world <a href=\"/etc/hostname\">this</a> end\n"));
  std::string address = server.url("/x.txt");
  address.replace(0, 4, "HTTP");
  ASSERT_TRUE(kvfile_writetext("1," + address + "\n", InApp("feeds.txt").c_str()));
  WriteSettings([] { TickerSettings.messageMode = kModeFeeds; });
  const pid_t ticker = StartTicker({}, {"http_proxy=", "https_proxy=", "HTTP_PROXY=", "no_proxy=*"});
  std::string shown;
  for (int i = 0; i < 300 && shown.find("end") == std::string::npos; ++i) {
    Sleep(0.1);
    kvfile_readtext(shown, InApp("messages.txt").c_str());
  }
  kill(ticker, SIGTERM);
  EXPECT_EQ(WaitExit(ticker, 20), 0);
  EXPECT_NE(shown.find("Hello <key5> world this end"), std::string::npos) << shown;
  for (const std::string& line : LogTexts()) EXPECT_EQ(line.find("URL["), std::string::npos) << line;
}

TEST_F(Content, AFirstStartShowsTheGreetingFeed) {
  // The news feeds after the greeting go to a proxy where nothing listens:
  // the test never reaches the internet.
  const pid_t ticker = StartTicker({}, {"http_proxy=http://127.0.0.1:9", "https_proxy=http://127.0.0.1:9", "no_proxy="});
  ASSERT_TRUE(WaitForLog("conversion ok, 5 entries", 60));
  ASSERT_TRUE(WaitForLog("Titel gelesen: Welcome to Vabrel", 1));
  std::string feeds;
  ASSERT_TRUE(kvfile_readtext(feeds, InApp("feeds.txt").c_str()));
  EXPECT_NE(feeds.find("feeds/welcome_en.xml [Welcome to Vabrel]\n1,https://"), std::string::npos) << feeds;
  std::string shown;
  for (int i = 0; i < 100 && shown.find("F1") == std::string::npos; ++i) {
    Sleep(0.1);
    kvfile_readtext(shown, InApp("messages.txt").c_str());
  }
  EXPECT_NE(shown.find("Welcome to Vabrel: Welcome to Vabrel, your news ticker"), std::string::npos) << shown;
  kill(ticker, SIGTERM);
  EXPECT_EQ(WaitExit(ticker, 20), 0);
}

// A feed and rules for the keyword-rule tests: a sport item to hide, a
// company to colour, an earthquake to put first.
const char* const kRulesFeed =
    "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Local</title>\n"
    "<item><title>Sport: cup final</title><link>https://n.example/1</link></item>\n"
    "<item><title>Acme shares rise</title><link>https://n.example/2</link></item>\n"
    "<item><title>Earthquake in the north</title><link>https://n.example/3</link></item>\n"
    "</channel></rss>\n";
const char* const kRules = "# test rules\nhide,*,sport\nhighlight=FF0000,*,ACME\nfirst,*,earthquake\n";

std::string ConvertOutput(const std::string& program, const std::string& arguments) {
  const std::string command = "KIVO_BACKEND=headless '" + program + "' " + arguments +
                              " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "no pipe";
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0) out += "[failed]";
  return out;
}

TEST_F(Content, ConvertAppliesTheRulesOfTheFolderAppDirNames) {
  const std::string feed = InApp("local.xml");
  ASSERT_TRUE(kvfile_writetext(kRulesFeed, feed.c_str()));
  ASSERT_TRUE(kvfile_writetext(kRules, InApp("rules.txt").c_str()));
  // The default folder has the same rules: without -AppDir none apply.
  ASSERT_TRUE(kvmkdir((config() + "/Vabrel").c_str()));
  ASSERT_TRUE(kvfile_writetext(kRules, (config() + "/Vabrel/rules.txt").c_str()));
  EXPECT_EQ(ConvertOutput(ProgramPath("vabrel"), "'-AppDir=" + app() + "' '-convert=" + feed + "'"),
            "Local: <a href=\"https://n.example/3\">Earthquake in the north</a>\n"
            "<color=0xFF0000><a href=\"https://n.example/2\">Acme shares rise</a></color>\n");
  EXPECT_EQ(ConvertOutput(ProgramPath("vabrel"), "'-convert=" + feed + "'"),
            "Local: <a href=\"https://n.example/1\">Sport: cup final</a>\n"
            "<a href=\"https://n.example/2\">Acme shares rise</a>\n"
            "<a href=\"https://n.example/3\">Earthquake in the north</a>\n");
  EXPECT_FALSE(kvfile_exists(InApp("seen.txt").c_str())) << "-convert changes nothing in the folder";
}

// The content cycle applies "rules.txt" and reads it again when it changes.
TEST_F(Content, TheCycleAppliesTheRulesAndTakesTheirChanges) {
  const std::string feed = InApp("local.xml");
  ASSERT_TRUE(kvfile_writetext(kRulesFeed, feed.c_str()));
  ASSERT_TRUE(kvfile_writetext(kRules, InApp("rules.txt").c_str()));
  ASSERT_TRUE(kvfile_writetext("1," + feed + "\n", InApp("feeds.txt").c_str()));
  WriteSettings([] { TickerSettings.messageMode = kModeFeeds; });
  const pid_t ticker = StartTicker();
  std::string shown;
  for (int i = 0; i < 300 && shown.find("Acme") == std::string::npos; ++i) {
    Sleep(0.1);
    kvfile_readtext(shown, InApp("messages.txt").c_str());
  }
  EXPECT_EQ(shown.find("Sport"), std::string::npos) << shown;
  ASSERT_NE(shown.find("Earthquake in the north"), std::string::npos) << shown;
  EXPECT_LT(shown.find("Earthquake in the north"), shown.find("Acme shares rise")) << shown;
  std::string converted;
  ASSERT_TRUE(kvfile_readtext(converted, InApp("currenttext").c_str()));
  EXPECT_NE(converted.find("<color=0xFF0000><a href=\"https://n.example/2\">Acme shares rise</a></color>"),
            std::string::npos)
      << converted;

  ASSERT_TRUE(kvfile_writetext("hide,*,acme\n", InApp("rules.txt").c_str()));
  for (int i = 0; i < 60 && converted.find("Sport") == std::string::npos; ++i) {
    WaitExit(Start("vabrel", {"-AppDir=" + app(), "-next"}), 10);
    Sleep(0.2);
    kvfile_readtext(converted, InApp("currenttext").c_str());
  }
  EXPECT_NE(converted.find("Sport: cup final"), std::string::npos) << converted;
  EXPECT_EQ(converted.find("Acme"), std::string::npos) << converted;
  EXPECT_EQ(converted.find("<color"), std::string::npos) << converted;
  kill(ticker, SIGTERM);
  EXPECT_EQ(WaitExit(ticker, 20), 0);
}

}  // namespace
}  // namespace vabrel::test
