// Text assembly: markup, colours, links, pictures, gaps, clock and key
// codes, HTML documents, dividers, lead-in, limits and the shown-text log.
#include <map>

#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/text_assembly.h"

namespace {

using content_test::FreshCodeTable;

// Readable forms of a text from its lead-in on: characters as themselves,
// other codes as "{n}"; and per position its colour, link and picture
// index as one digit ("." for 0).
struct Shown {
  std::string codes, colours, links, images;
};

Shown Show(const TickerTextRecord& text) {
  Shown s;
  auto digit = [](int v) { return v == 0 ? '.' : v < 10 ? char('0' + v) : '+'; };
  for (size_t i = size_t(text.leadIn); text.codes[i] != kCodeEnd; ++i) {
    const uint16_t c = text.codes[i];
    std::string shown = c < 128 ? std::string(1, char(c)) : c >= 0xFF80 ? std::string(1, char(c & 0xFF))
                                                                         : "{" + std::to_string(c) + "}";
    s.codes += shown;
    s.colours += std::string(shown.size(), digit(text.colour[i]));
    s.links += std::string(shown.size(), digit(text.link[i]));
    s.images += std::string(shown.size(), digit(text.image[i]));
  }
  return s;
}

class TextAssemblyTest : public ::testing::Test {
 protected:
  TextAssemblyTest() {
    context.lineWidth = 100;
    context.blankWidth = 10;
    context.textColor = 0x00FF00;
    context.colourIndexFor = [this](int rgb) {
      for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i] == rgb) return int(i) + 1;
      colours.push_back(rgb);
      return int(colours.size());
    };
    context.imageIndexFor = [this](const std::string& name) {
      if (name == "none") return 0;
      images.push_back(name);
      return int(images.size());
    };
    context.mapCode = codeTable.Mapper();
    context.log = [this](const std::string& line) { log.push_back(line); };
  }
  Shown Assemble(const std::string& currentText) {
    AssembleText(currentText, context, text, links);
    return Show(text);
  }

  AssemblyContext context;
  std::vector<int> colours;  // colour of font slot n at n - 1
  std::vector<std::string> images;
  std::vector<std::string> log;
  FreshCodeTable codeTable;
  TickerTextRecord text;
  LinkTableRecord links;
};

TEST_F(TextAssemblyTest, MarkupOfPlainText) {
  const struct {
    const char* name;
    std::string input;
    std::string codes, colours;
  } cases[] = {
      {"a lone less-than sign", "a < b", " a < b", "......"},
      {"bold in dark red", "x <b>bold</b> y", " x bold y", "...1111.."},
      {"font colour up to the closing font tag", "<font color=\"#ff8000\">or</font>.", " or.", ".11."},
      {"0x colours", "<color=0x0000FF>b</color>", " b", ".1"},
      {"an unreadable colour is the text colour", "<color=zz>t", " t", ".1"},
      {"mixed-case colour tags are text", "<Color=ff0000>m</Color>", " <Color=ff0000>m</Color>",
       "........................"},
      {"unknown tags are text", "<blink>x", " <blink>x", "........."},
      {"a tab cuts the line", "before\tafter", " before", "......."},
      {"a line break tag and a closing paragraph give a blank each", "a<br>b</p>c", " a b c", "......"},
      {"clock and date", "<time><time12><time_s><day>.<month>.<year>",
       " {301}{302}{500}{303}{304}{307}{308}{500}{303}{304} {309}{301}{302}{500}{303}{304}{500}{305}{306}"
       "{310}{311}.{312}{313}.{314}{315}{316}{317}",
       ""},
      {"key markers", "<spacekey><key12><key>", " {320} {321}{333} {321}{321} {321}", ""},
      {"a key number beyond two digits is text", "<key123>", " <key123>", "........."},
      {"bytes from 128 up are character codes", "gr\xFC\xDF", " gr\xFC\xDF", "....."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    colours.clear();
    const Shown s = Assemble(c.input);
    EXPECT_EQ(s.codes, c.codes);
    EXPECT_EQ(s.colours, c.colours.empty() ? std::string(c.codes.size(), '.') : c.colours);
  }
  colours.clear();
  Assemble("<b>x</b><font color=\"#ff8000\">y</font><color=zz>z");
  EXPECT_EQ(colours, (std::vector<int>{0x800000, 0xFF8000, 0x00FF00}));
  Assemble("\xFC");
  EXPECT_EQ(text.codes[size_t(text.leadIn) + 1], 0xFFFC) << "bytes from 128 up are stored sign-extended";
}

// Texts written by others (web, network folder, shared feed) show key
// markers as text and keep only links to web and mail addresses.
TEST_F(TextAssemblyTest, KeyMarkersAndLocalLinksOnlyFromTypedTextsAndLocalFiles) {
  const std::string input =
      "<spacekey><key12><a href=\"/etc/hostname\">f</a><a href=\"file:///etc/passwd\">p</a>"
      "<a href=\"HTTPS://web.example/\">w</a><a href=\"mailto:a@b.example\">m</a>";
  for (TextOrigin origin : {TextOrigin::typed, TextOrigin::localFile, TextOrigin::web, TextOrigin::networkFolder,
                            TextOrigin::sharedFeed}) {
    SCOPED_TRACE(OriginName(origin));
    context.origin = origin;
    const Shown s = Assemble(input);
    if (MayDriveDesktop(origin)) {
      EXPECT_EQ(s.codes, " {320} {321}{333} {321}fpwm");
      EXPECT_EQ(links.urls.size(), 4u);
    } else {
      EXPECT_EQ(s.codes, " <spacekey><key12>fpwm");
      EXPECT_EQ(s.links, "....................12");
      EXPECT_EQ(links.urls, (std::vector<std::string>{"HTTPS://web.example/", "mailto:a@b.example"}));
    }
  }
}

// A feed's link with "color=" or "/color" in its address was read as a
// colour tag: the link was lost and the text recoloured.
TEST_F(TextAssemblyTest, ALinkTagIsALinkWhateverItsAddressHolds) {
  for (const std::string url : {"https://x.example/?color=ff0000", "https://x.example/a/color", "https://x.example/key5"}) {
    SCOPED_TRACE(url);
    colours.clear();
    const Shown s = Assemble("<a href=\"" + url + "\">c</a>");
    EXPECT_EQ(s.codes, " c");
    EXPECT_EQ(s.links, ".1");
    EXPECT_EQ(links.urls, std::vector<std::string>{url});
    EXPECT_TRUE(colours.empty());
  }
}

TEST_F(TextAssemblyTest, GapsOfALeadInAndOneBlank) {
  // W = 100, s = 10: blanks while the sum written so far is at most 110.
  Assemble("x<p>y");
  EXPECT_EQ(text.leadIn, 12);
  const Shown s = Show(text);
  EXPECT_EQ(s.codes, " x" + std::string(12, ' ') + "y");
  for (int i = 0; i < text.leadIn; ++i) EXPECT_EQ(text.codes[size_t(i)], kCodeBlank);
}

TEST_F(TextAssemblyTest, LinksAndPictures) {
  const Shown s = Assemble(
      "<a href=\"https://one.example/\">one</a> <A HREF=\"https://two.example/\">two</A> "
      "<a href=\"https://one.example/\">again</a>\n"
      "<img src=\"car.jpg\">car</img> <img src=none>x");
  EXPECT_EQ(s.codes, " one two again {300}car x");
  EXPECT_EQ(s.links, ".111.222.11111...........");
  EXPECT_EQ(s.images, "...............11111111..");
  EXPECT_EQ(links.urls, (std::vector<std::string>{"https://one.example/", "https://two.example/"}));
  EXPECT_EQ(log, (std::vector<std::string>{"URL[1]=https://one.example/", "URL[2]=https://two.example/"}));
  EXPECT_EQ(images, (std::vector<std::string>{"car.jpg"}));

  context.imageMode = 3;
  EXPECT_EQ(Assemble("<img src=\"car.jpg\">car").codes, " car") << "no inline picture outside inline mode";

  LinkTableRecord full;
  for (int i = 0; i < kLinkTableMax; ++i) full.urls.push_back("u" + std::to_string(i));
  EXPECT_EQ(LinkIndexFor("u7", full, context), 8);
  EXPECT_EQ(LinkIndexFor("new", full, context), 0) << "a full table gives no link";
}

TEST_F(TextAssemblyTest, HtmlDocumentsAreFiltered) {
  const Shown s = Assemble(
      "<!DOCTYPE html>\n"
      "<html><head><style>p { color: red }\n"
      "</style><script>var x = 1 < 2;</script></head>\n"
      "<body><!-- hidden\n"
      "still hidden --><p>Caf&eacute; &euro;5&nbsp;net &amp; &unknown; AT&T<br>next</p>\n"
      "</body></html>");
  // Tags of the page are dropped; the paragraph still gives its gap; every
  // line starts with a blank.
  EXPECT_EQ(codeTable.Readable(s.codes), "     " + std::string(12, ' ') + "Café €5 net &  AT&T next  ");
  // Dividers are not put into an HTML document.
  context.dividerOn = true;
  context.dividerMarkup = "+";
  EXPECT_EQ(Assemble("<html>\na\nb").codes, "  a b");
}

TEST_F(TextAssemblyTest, AnUnclosedCommentHidesNothingOfTheNextText) {
  Assemble("<html>\n<!-- never closed\ntext");
  EXPECT_EQ(Show(text).codes, "   ");
  EXPECT_EQ(Assemble("<html>\nvisible").codes, "  visible");
}

TEST_F(TextAssemblyTest, DividersBetweenLines) {
  context.dividerOn = true;
  context.dividerMarkup = DividerMarkup(" +++ ", 0xFF0000, false);
  EXPECT_EQ(context.dividerMarkup, "<color=#ff0000> +++ </color>");
  const Shown s = Assemble("first\nsecond\n");
  EXPECT_EQ(s.codes, " first +++ second");
  EXPECT_EQ(s.colours, "......11111......");
  EXPECT_EQ(Assemble("first\nsecond\n").codes, " first +++ second") << "a second assembly adds no second divider";

  const struct {
    std::string text;
    int colour;
    bool image;
    std::string markup;
  } markups[] = {
      {"   +++   ", -1, false, "   +++   "},
      {"   +++  ", 0x00FF00, true, "   <img src=customdivider.bmp>  "},
      {"", -1, true, "<img src=customdivider.bmp>"},
      {"a\nb", -1, false, "a"},
      {std::string(200, '+'), -1, false, std::string(kDividerMarkupMax, '+')},
  };
  for (const auto& m : markups) EXPECT_EQ(DividerMarkup(m.text, m.colour, m.image), m.markup) << m.text;
  EXPECT_EQ(InsertDividers("a\nb\nc", "|"), "a\n|b\n|c");
  EXPECT_EQ(InsertDividers("a\n<html>\nb\n", "|"), "a\n<html>\nb\n");
}

TEST_F(TextAssemblyTest, EmptyTextsAndLimits) {
  const struct {
    std::string input;
    bool empty;
  } cases[] = {{"", true}, {"ab", true}, {"abc", false}, {"\n\n\n", false}};
  for (const auto& c : cases) {
    Assemble(c.input);
    EXPECT_EQ(text.textEmpty, c.empty) << testing::PrintToString(c.input);
    EXPECT_EQ(text.codes[size_t(text.leadIn) + (c.input.empty() ? 0 : 1)] != kCodeEnd, !c.input.empty());
  }
  // A tag's text is read up to its limit; the whole tag still goes.
  EXPECT_EQ(Assemble("<" + std::string(5000, 'x') + ">y").codes, " <" + std::string(kTagMax, 'x') + ">y");
  // A text beyond the limit is cut, ends with 0 and says so.
  const int written = AssembleText(std::string(kTickerTextMax, 'z'), context, text, links);
  EXPECT_EQ(written, kTickerTextMax);
  EXPECT_EQ(text.codes[size_t(written)], kCodeEnd);
  EXPECT_EQ(log.back(), "text cut at " + std::to_string(kTickerTextMax) + " positions");
  EXPECT_TRUE(MatchKeyword("x COLOR=1", "color="));
  EXPECT_FALSE(MatchKeyword("x Color=1", "color="));
}

TEST_F(TextAssemblyTest, ShownTextLogSkipsTheLeadIn) {
  kivo::test::TempDir dir;
  StartShownTextLog(dir.path());
  Assemble("gr\xFC<time>");
  LogShownText(dir.path(), text);
  const std::string logged = content_test::Slurp(dir.file(kShownTextLog));
  EXPECT_EQ(logged.substr(logged.find("\r\n\r\n") + 4), "gr\xFC<012D><012E><01F4><012F><0130>\r\n");
  EXPECT_EQ(logged.size(), logged.find("\r\n\r\n") + 4 + 35);
  EXPECT_EQ(logged[2], '.');
}

}  // namespace
