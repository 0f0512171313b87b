// User names and passwords: sent to the server (from the address or the
// user's ~/.netrc) but never shown in the report, the ticker text, OPML
// exports or -convert output; the texts of a 401 and of a bot challenge.
#include <cstdlib>
#include <filesystem>

#include "support/local_servers.h"
#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/content_command_line.h"
#include "ticker/content/download_thread.h"
#include "ticker/content/feed_opml.h"
#include "ticker/core/credentials_mask.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"

namespace {

using content_test::Slurp;
using kivo::test::http_answer;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string kFeed = "<?xml version=\"1.0\"?><rss><channel><item><title>A</title></item></channel></rss>";

TEST(CredentialsMask, PasswordsOfEveryAddressInATextBecomeStars) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"https://anna:secret@example.org/feed", "https://anna:***@example.org/feed"},
      {"read ftp://bo:p%40ss@host:21/x and http://c:d@e", "read ftp://bo:***@host:21/x and http://c:***@e"},
      {"https://anna@example.org/feed", "https://anna@example.org/feed"},
      {"https://example.org/a@b?mail=x@y", "https://example.org/a@b?mail=x@y"},
      {"https://a:b:c@host", "https://a:***@host"},
      {"\"https://u:p@h\" <https://v:q@h/>", "\"https://u:***@h\" <https://v:***@h/>"},
      {"no address here", "no address here"},
      {"://:@", "://:***@"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskCredentials(c.text), c.shown) << c.text;
  EXPECT_TRUE(HasCredentials("https://anna:secret@example.org/"));
  EXPECT_FALSE(HasCredentials("https://example.org/@anna"));
}

TEST(CredentialsMask, OpmlExportsCarryNoPassword) {
  const std::string opml = FormatOpml({{"https://anna:secret@example.org/feed.xml [Private]", true},
                                       {"https://anna:secret@example.org/other.xml", true}});
  EXPECT_FALSE(Has(opml, "secret")) << opml;
  EXPECT_TRUE(Has(opml, "xmlUrl=\"https://anna:***@example.org/feed.xml\"")) << opml;
}

class Credentials : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    kivo::test::use_short_download_limits();
  }
  FetchOutcome Get(const std::string& source, int language = 0) {
    clock.Advance(2 * kServerTimeMaxSeconds);
    FetchJob job;
    job.source = source;
    job.language = language;
    return FetchSource(job, dir.path(), dir.file(kFeedCacheFolder));
  }
  // The address of a path with a user and password in it.
  std::string WithPassword(const std::string& path) {
    std::string url = server.url(path);
    url.insert(url.find("://") + 3, "anna:secret@");
    return url;
  }

  kivo::test::LocalHttpServer server;
  kivo::test::TempDir dir;
  content_test::TestWallClock clock;
};

TEST_F(Credentials, TheAddressesPasswordIsSentButNeverShown) {
  server.route("/private", http_answer("401 Unauthorized", "who are you?", "WWW-Authenticate: Basic realm=\"x\"\r\n"));
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    const FetchOutcome r = Get(WithPassword("/private"), language);
    EXPECT_TRUE(Has(server.last_request("/private"), "Authorization: Basic YW5uYTpzZWNyZXQ="))
        << server.last_request("/private");
    const std::string text = language == 1 ? "Der Server verlangt Benutzername und Passwort."
                                           : "The server asks for a user name and password.";
    EXPECT_EQ(r.status, text);
    EXPECT_TRUE(Has(r.report, "[t] " + text + "\r\n")) << r.report;
    EXPECT_EQ(Slurp(dir.file(kDownloadFile)), text) << "the line says it too";
    EXPECT_FALSE(Has(r.report, "secret")) << r.report;
    EXPECT_TRUE(Has(r.report, "anna:***@127.0.0.1")) << r.report;
    EXPECT_FALSE(Has(kvhttplog(), "secret")) << kvhttplog();
  }

  // A missing page names its address on the line: without the password.
  const FetchOutcome missing = Get(WithPassword("/missing"));
  EXPECT_EQ(Slurp(dir.file(kDownloadFile)), "Error: URL " + MaskCredentials(WithPassword("/missing")) + " is invalid!");
  EXPECT_FALSE(Has(missing.report, "secret"));
}

TEST_F(Credentials, BotChallengesSayTheSiteRefusesReaders) {
  const struct {
    std::string headers;
    std::string body;
    bool challenge;
  } cases[] = {
      {"cf-mitigated: challenge\r\n", "<html>anything</html>", true},
      {"", "<!DOCTYPE html><html><head><title>Just a moment...</title></head></html>", true},
      {"", "<html><head><TITLE> Just a moment... </TITLE></head></html>", true},
      {"", "<html><head><title>Forbidden</title></head></html>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    server.route("/news", http_answer("403 Forbidden", c.body, c.headers));
    for (int language : {0, 1}) {
      const FetchOutcome r = Get(server.url("/news"), language);
      const std::string refusal =
          language == 1 ? "Die Seite weist automatische Leser ab." : "The site refuses automatic readers.";
      const std::string invalid = language == 1 ? "Fehler: URL " + server.url("/news") + " ist ung\xC3\xBCltig!"
                                                : "Error: URL " + server.url("/news") + " is invalid!";
      EXPECT_EQ(r.status, c.challenge ? refusal : "");
      EXPECT_EQ(Slurp(dir.file(kDownloadFile)), c.challenge ? refusal : invalid);
    }
  }
}

TEST_F(Credentials, TheUsersNetrcNamesTheUserOfAHost) {
  const char* home = std::getenv("HOME");
  const std::string oldHome = home ? home : "";
  kvfile_writetext("machine 127.0.0.1\n  login bob\n  password hunter2\n", dir.file(".netrc").c_str());
  std::filesystem::permissions(dir.file(".netrc"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  setenv("HOME", dir.path().c_str(), 1);
  server.route("/private", http_answer("200 OK", kFeed));
  const FetchOutcome r = Get(server.url("/private"));
  if (home)
    setenv("HOME", oldHome.c_str(), 1);
  else
    unsetenv("HOME");
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(Has(server.last_request("/private"), "Authorization: Basic Ym9iOmh1bnRlcjI=")) << server.last_request("/private");
  EXPECT_FALSE(Has(r.report, "hunter2"));
}

TEST_F(Credentials, ConvertOutputShowsNoPassword) {
  server.route("/private", http_answer("404 Not Found", "gone"));
  std::string text, messages;
  ConvertForCommandLine(WithPassword("/private"), text, messages);
  EXPECT_FALSE(Has(text, "secret")) << text;
  EXPECT_FALSE(Has(messages, "secret")) << messages;
  EXPECT_TRUE(Has(messages, "anna:***@")) << messages;
}

}  // namespace
