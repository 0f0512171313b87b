// kvGUIScript layout: the cursor tags, words and line breaking, centre
// mode, fonts, characters, rules, saved points, limits of tags and the
// repainting of an old page. Positions are read back through "save" and
// "xsave" points.
#include <string>

#include "toolkit/widgets/control_fixture.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/guiscript/guiscript.h"

namespace {

class GuiScriptLayout : public kivo::test::ControlTest {
 protected:
  GuiScriptLayout() {
    window_width = 700;
    window_height = 500;
  }
  // Lays out the markup and returns the point saved as "p" (y) or "px" (x).
  int y_after(const std::string& markup) {
    page.layoutGrey((markup + "<save=p>").c_str());
    return page.getValue("p");
  }
  int x_after(const std::string& markup) {
    page.layoutGrey((markup + "<xsave=px>").c_str());
    return page.getValue("px");
  }
  int height_of(const char* font_name) {
    kvfont_loadfamilies();
    const int index = kvfont_findalias(font_name);
    return index >= 0 ? kvfont_height(kvfont_id(index)) : -1;
  }
  kvGUIScript page;
};

TEST_F(GuiScriptLayout, CursorTagsMoveAsTheMarkupSays) {
  struct Case {
    const char* markup;
    int x, y;
  };
  // A 700 x 500 page; the cursor starts at (10, 10), leftBorder 10.
  for (const Case& c : {
           Case{"<y=80%>", 10, 400},
           Case{"<x=50%>", 350, 10},
           Case{"<leftborder=10%>", 50, 10},  // per cent of the page height
           Case{"<x=123><y=45>", 123, 45},
           Case{"<x=200><offset=20>", 10, 30},
           Case{"<yinc=-4><ydec=2>", 10, 4},
           Case{"<xinc=7><xoffset=3>", 20, 10},
           Case{"<x=300><setxleftborder>", 10, 10},
           Case{"<x=100><hline>", 10, 22},
           Case{"<x=100><y=100><fillrect=50,20,00ff00>", 100, 100},
           Case{"<bullet=1>", 22, 10},
           Case{"<bullet=2>", 10, 10},
           Case{"<none><blink><foo=bar,baz>", 10, 10},  // unknown tags are ignored
       }) {
    page.layoutGrey((std::string(c.markup) + "<save=p><xsave=px>").c_str());
    EXPECT_EQ(page.getValue("px"), c.x) << c.markup;
    EXPECT_EQ(page.getValue("p"), c.y) << c.markup;
  }
}

TEST_F(GuiScriptLayout, WordsWrapBeforeTheRightMargin) {
  // Six pixels per character: "abcde " advances 36.
  EXPECT_EQ(x_after("<rightborderpos=100><font=6x13>abcde fghij "), 82);
  EXPECT_EQ(page.getValue("p"), 0);  // no "p" saved in this page
  page.layoutGrey("<rightborderpos=100><font=6x13>abcde fghij klmno<xsave=px><save=p>");
  EXPECT_EQ(page.getValue("px"), 40);
  EXPECT_EQ(page.getValue("p"), 23);
  // The default right border is 20: the margin at 680.
  page.layoutGrey("<x=640><font=6x13>abcdef<xsave=px><save=p>");
  EXPECT_EQ(page.getValue("p"), 10);
  EXPECT_EQ(page.getValue("px"), 676);
  page.layoutGrey("<x=641><font=6x13>abcdefg<xsave=px><save=p>");
  EXPECT_EQ(page.getValue("p"), 23);
  EXPECT_EQ(page.getValue("px"), 52);
  // A word wider than the page starts at the left border; x stops one
  // pixel before the margin.
  page.layoutGrey("<rightborderpos=100><font=6x13>abcdefghijklmnopqrstuvwxyz<xsave=px><save=p>");
  EXPECT_EQ(page.getValue("p"), 10);
  EXPECT_EQ(page.getValue("px"), 99);
  // A word, a comma, a blank and a word: one blank advance between them.
  EXPECT_EQ(x_after("<font=6x13>ab, cd"), 10 + 18 + 6 + 12);
  // Newlines break, adding lineoffset.
  EXPECT_EQ(y_after("<font=6x13><lineoffset=5>a\nb\n"), 10 + 2 * 18);
  EXPECT_EQ(y_after("<font=6x13>a<br>b<br />"), 10 + 2 * 13);
}

TEST_F(GuiScriptLayout, CentredTextIsDrawnBetweenTheBorders) {
  page.layoutGrey("<font=6x13><center>abcd</center><xsave=px><save=p>");
  EXPECT_EQ(page.getValue("px"), 10);
  EXPECT_EQ(page.getValue("p"), 10);
  settle();
  const int left = 10 + (700 - 20 - 10 - 24) / 2;
  EXPECT_GT(pixels(left, 10, 24, 13, 0x000000), 10);
  EXPECT_EQ(pixels(10, 10, left - 10, 13, 0x000000), 0);
  EXPECT_EQ(y_after("<font=6x13><center>ab\n</center>"), 23);
}

TEST_F(GuiScriptLayout, FontsStepUpAndDownWithinTheirFamilies) {
  EXPECT_EQ(y_after("<big>a\n"), 10 + height_of("Arial18"));
  EXPECT_EQ(y_after("<big><big>a\n"), 10 + height_of("Arial20"));
  EXPECT_EQ(y_after("<font=Arial12><small>a\n"), 10 + height_of("Arial12"));
  EXPECT_EQ(y_after("<font=Arial26><big>a\n"), 10 + height_of("Arial26"));
  EXPECT_EQ(y_after("<font=crnew16><small>a\n"), 10 + height_of("crnew14"));
  EXPECT_EQ(y_after("<font=6x13><big>a\n"), 23);
  EXPECT_EQ(y_after("<b>a\n"), 10 + height_of("Arial16b"));
}

TEST_F(GuiScriptLayout, CharactersAngleBracketsAndPaletteColours) {
  EXPECT_EQ(x_after("<font=6x13><char=>>"), 16);
  EXPECT_EQ(x_after("<font=6x13><char=<><char=<>"), 22);
  page.layoutGrey("<font=6x13><achar=C+>xxxx<x=200><achar=B9->");
  settle();
  // The palette colour stays for the following words.
  EXPECT_GT(pixels(16, 10, 24, 13, 0xFF0000), 10);
  EXPECT_GT(pixels(200, 10, 8, 13, 0x0000FF), 2);
}

TEST_F(GuiScriptLayout, RulesAndRectanglesArePainted) {
  page.layoutGrey("<x=100><y=100><fillrect=50,20,00ff00><y=300><hline>");
  settle();
  EXPECT_EQ(pixels(100, 100, 50, 20, 0x00FF00), 1000);
  EXPECT_EQ(pixels(150, 100, 5, 20, 0x00FF00), 0);
  EXPECT_EQ(pixels(10, 305, 671, 1, 0xD0D0D0), 671);
  EXPECT_EQ(pixels(10, 306, 671, 1, 0xF0F0F0), 671);
}

TEST_F(GuiScriptLayout, SavedPointsRestoreTheFirstNonZeroValue) {
  EXPECT_EQ(y_after("<save=y1>a\nb\nc\n<restore=y1>"), 10);
  EXPECT_EQ(y_after("<y=0><save=z><y=50><restore=z>"), 50);
  EXPECT_EQ(y_after("<save=a><yinc=30><save=a><restore=a>"), 10);
  EXPECT_EQ(y_after("<y=70><restore=never>"), 70);
  EXPECT_EQ(x_after("<x=77><xsave=c><x=300><xrestore=c>"), 77);
}

TEST_F(GuiScriptLayout, FormattingKeepsPerCentsAndFillsConversions) {
  page.layout("<button=btA,A,xs=35%,x=%d><button=btB,B,xs=10%,x=%d>", 20, 400);
  kvControl* a = page.find("btA");
  kvControl* b = page.find("btB");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->x, 20);
  EXPECT_EQ(a->width, 245);
  EXPECT_EQ(b->x, 400);
  EXPECT_EQ(b->width, 70);
  EXPECT_EQ(page.layout(""), 0);
  EXPECT_EQ(page.find("btA"), nullptr);
}

TEST_F(GuiScriptLayout, TagsOfAThousandCharactersAreIgnored) {
  // "button=b1,OK,xs=80," is 19 characters; pad with a harmless attribute.
  auto tag_of = [](std::size_t length) {
    std::string text = "button=b1,OK,xs=80,";
    text += std::string(length - text.size(), 'z');
    return "<" + text + ">";
  };
  page.layoutGrey(tag_of(999).c_str());
  EXPECT_NE(page.find("b1"), nullptr);
  page.layoutGrey(tag_of(1000).c_str());
  EXPECT_EQ(page.find("b1"), nullptr);
  // An unterminated tag and stray brackets do no harm.
  page.layoutGrey("text <button=b2,OK");
  EXPECT_NE(page.find("b2"), nullptr);
  page.layoutGrey(">>> <> <=> <<<");
  // Numbers far beyond any page keep the cursor arithmetic in range.
  page.layoutGrey(
      "<yinc=99999999999><yinc=2147483647><ydec=-2147483648><lineoffset=2147483647>a\nb\n<xinc=9999999999>"
      "<rightborder=-2147483648>word <leftborder=99999999999%><offset=2147483647><fillrect=0,0,ff0000>"
      "<table=t,lineheight=2147483647,x=2147483647>a,b#width=2147483647#colspan=99999</table><save=p>");
  EXPECT_LE(page.getValue("p"), 1 << 24);
}

TEST_F(GuiScriptLayout, ANewLayoutRemovesTheOldPageAndPaintsItsBand) {
  page.layoutGrey("<backgroundcolor=ffff00><y=100><button=old,Old page,xs=200,ys=40>");
  settle();
  EXPECT_EQ(pixels(300, 10, 100, 100, 0xFFFF00), 100 * 100);
  const kvControl* old = page.find("old");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(pixels(12, 100, 196, 36, 0xFFFF00), 0);  // the button covers it
  page.layoutGrey("<y=10>new");
  settle();
  EXPECT_EQ(page.find("old"), nullptr);
  // The old band (from y 10 down past the lowest control) is yellow again.
  EXPECT_EQ(pixels(12, 100, 196, 36, 0xFFFF00), 196 * 36);
  page.clear();
  EXPECT_FALSE(page.laidOut);
}

}  // namespace
