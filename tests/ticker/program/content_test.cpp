// The real ticker's content: -convert prints a source's text and touches
// nothing; a first start without network shows the greeting feed.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "program_support.h"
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

}  // namespace
}  // namespace vabrel::test
