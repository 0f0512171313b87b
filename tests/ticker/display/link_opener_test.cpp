// Which addresses of clicked messages reach the desktop's opener, and how.
#include "ticker/display/link_opener.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/test_support.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"

namespace {

class LinkOpenerTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path(), "-FontDir=" + dir.path()}));
    std::ofstream(dir.file("page.htm")) << "<html></html>";
    std::ofstream(dir.file("-page.htm")) << "<html></html>";
  }
  kivo::test::TempDir dir;
};

TEST_F(LinkOpenerTest, OnlyWebAndMailAddressesAndLocalFilesOfLocalTextsPass) {
  const std::string page = dir.file("page.htm");
  struct Case {
    std::string address;
    bool local;
    std::string target;
  } cases[] = {
      {"http://example.org/a?b=c&d", false, "http://example.org/a?b=c&d"},
      {"  HTTPS://example.org/  ", false, "HTTPS://example.org/"},
      {"ftp://example.org/file.txt", false, "ftp://example.org/file.txt"},
      {"www.example.org", false, "http://www.example.org"},
      {"http://", false, ""},
      {"javascript:alert(1)//www.x.org", false, ""},
      {"file:///etc/passwd", false, ""},
      // Feed conversion keeps mail links: they go to the opener like web addresses.
      {"mailto:someone@example.org", false, "mailto:someone@example.org"},
      {"MAILTO:someone@example.org?subject=a b", false, "MAILTO:someone@example.org?subject=a b"},
      {"mailto:", false, ""},
      {"HTTP://127.0.0.1:8080/x.txt", false, "HTTP://127.0.0.1:8080/x.txt"},
      {"--help", true, ""},
      {"-page.htm", false, ""},
      {"-page.htm", true, dir.file("-page.htm")},  // a path: never an option
      {"page.htm", true, page},
      {"page.htm", false, ""},
      {page, true, page},
      {"file://" + page, true, page},
      {"missing.htm", true, ""},
      {dir.path(), true, ""},  // a folder
      {"http://example.org/\nsecond line", false, ""},
      {"", false, ""},
      {std::string(5000, 'w'), false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkTarget(c.address, c.local), c.target) << c.address;
}

TEST_F(LinkOpenerTest, TheOpenerGetsExactlyTheLinkAsOneArgument) {
  const std::string script = dir.file("opener.sh"), record = dir.file("opened.txt");
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\" >> '" << record << "'; done\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  setenv("KIVO_OPENER", script.c_str(), 1);
  EXPECT_TRUE(OpenLink(3, "http://example.org/a b;$(touch x)", false));
  EXPECT_FALSE(OpenLink(4, "javascript:alert(1)", false));
  unsetenv("KIVO_OPENER");
  std::string text;
  for (int i = 0; i < 200 && text.empty(); ++i) {
    std::ifstream in(record);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    if (text.empty()) usleep(10000);
  }
  EXPECT_EQ(text, "http://example.org/a b;$(touch x)|");
  std::ifstream log(dir.file("vabrel.log"));
  std::stringstream l;
  l << log.rdbuf();
  EXPECT_NE(l.str().find("open [3] http://example.org/a b;$(touch x)"), std::string::npos);
  EXPECT_NE(l.str().find("link [4] not opened"), std::string::npos);
}

}  // namespace
