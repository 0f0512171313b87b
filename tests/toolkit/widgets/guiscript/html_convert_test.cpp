// The HTML conversion of help pages into GUIScript markup.
#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_support.h"
#include "toolkit/widgets/guiscript/guiscript.h"
#include "toolkit/widgets/guiscript/html_convert.h"
#include "toolkit/widgets/control_fixture.h"

namespace {

class HtmlConvert : public kivo::test::ControlTest {
 protected:
  HtmlConvert() {
    window_width = 700;
    window_height = 500;
  }
  std::string convert(const std::string& html, int first_link = 1) {
    std::string out = "stale";
    EXPECT_TRUE(kvguiscript_fromhtmltext(out, html, first_link));
    return out;
  }
  std::string body(const std::string& inner) {
    std::string out = convert("<html><head><title>T</title></head><body>" + inner + "</body>after");
    const std::string start = "<font=arial16>";
    EXPECT_EQ(out.substr(0, start.size()), start);
    return out.substr(start.size());
  }
};

TEST_F(HtmlConvert, ASmallHelpPageBecomesMarkup) {
  const std::string page =
      "<html><body text=\"#202020\">\n"
      "<h1>Help</h1>\n"
      "Press <b>F1</b>\nfor help &amp; more.<br>\n"
      "<a href=\"page2.html\">Next page</a> <a name=\"top\">\n"
      "<ul><li>One</li><li>Two</li></ul>\n"
      "<ol><li>First</li><li>Second</li></ol>\n"
      "<hr><font color=\"#ff0000\">red</font> <span style=\"font-weight: bold; color: rgb(0, 128, 255)\">x</span>\n"
      "<!-- ysize=900 --><!-- save=y1 -->"
      "<img src=\"missing.gif\">"
      "</body>ignored";
  EXPECT_EQ(convert(page, 5),
            "<font=arial16>"
            "<font=arial20><b>Help<font=arial16></b>\n\n"
            "Press <b>F1</b> for help & more.\n"
            "<link=htmllink_005,Next page,url=page2.html> <save=htmlypos_005> "
            "\n<bullet=1>    One\n<bullet=1>    Two\n\n"
            "\n1. First\n2. Second\n\n"
            "<hline><textcolor=ff0000>red<textcolor=202020></b> <b><textcolor=0080ff>x</b><textcolor=202020> "
            "<ysize=900><save=y1>"
            "### Image not displayed: missing.gif ###\n");
}

TEST_F(HtmlConvert, EntitiesBlanksAndPreformattedText) {
  EXPECT_EQ(body("a&lt;b&gt;c &auml;&Ouml;&szlig;&nbsp;&sect;&micro; &bogus; &no semicolon"),
            "a<char=<>b<char=>>c \xE4\xD6\xDF \xA7\xB5 &no semicolon");
  EXPECT_EQ(body("one\n\ntwo   three\tfour\r\n"), "one two three four ");
  EXPECT_EQ(body("<pre>a  b\nc</pre>d\ne"), "<font=crnew16>a  b\nc<font=arial16>d e");
  EXPECT_EQ(body("<big>A<small>B<small>C"), "<font=arial18>A<font=arial16>B<font=arial14>C");
  // A link's label lies inside its tag: no ">" may end it early.
  EXPECT_EQ(body("<a href=\"x,y.html\">a&gt;b&lt;c</a>"), "<link=htmllink_001,ab<c,url=xy.html>");
}

TEST_F(HtmlConvert, PicturesArePickedByBaseName) {
  kivo::test::TempDir dir;
  const auto start = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::ofstream("logo.bmp") << "x";
  std::ofstream("photo.png") << "x";
  EXPECT_EQ(body("<img src=\"logo.gif\"><img SRC=logo.png src=\"none.bmp\"><img src=\"photo.png\">"),
            "<image=logo.bmp><image=logo.bmp><image=photo.png>");
  std::filesystem::current_path(start);
}

TEST_F(HtmlConvert, FilesWithoutABodyOrUnreadableFail) {
  std::string out = "stale";
  EXPECT_FALSE(kvguiscript_fromhtmltext(out, "<html><p>no body</p></html>", 1));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(kvguiscript_fromhtml(out, "/no/such/help.html", 1));
  kivo::test::TempDir dir;
  std::ofstream(dir.file("help.html")) << "<BODY>Hello <a href=\"http://example.org\">site</a>";
  ASSERT_TRUE(kvguiscript_fromhtml(out, dir.file("help.html").c_str(), 100));
  EXPECT_EQ(out, "<font=arial16>Hello <link=htmllink_100,site,url=http://example.org>");
  // Laid out, the page has its link.
  kvGUIScript page;
  page.layoutGrey(out.c_str());
  EXPECT_NE(page.find("htmllink_100"), nullptr);
}

}  // namespace
