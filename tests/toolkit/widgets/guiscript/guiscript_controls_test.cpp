// kvGUIScript controls: creation by tag at the cursor, names and kinds,
// event identification through real clicks and keys, access by name for
// every kind, the growing table, links, tables, views and pictures.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "toolkit/widgets/control_fixture.h"
#include "support/test_support.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/guiscript/guiscript.h"
#include "toolkit/widgets/guiscript/guiscript_images.h"
#include "toolkit/widgets/views/views.h"

namespace {

using kivo::port::Key;

class GuiScriptControls : public kivo::test::ControlTest {
 protected:
  GuiScriptControls() {
    window_width = 700;
    window_height = 500;
  }
  // The codes among the events that came from the page's controls.
  std::vector<int> from_controls() {
    std::vector<int> codes;
    std::string name;
    for (int code : events())
      if (page.nameOfControlEvent(code, name)) codes.push_back(code);
    return codes;
  }
  kvGUIScript page;
};

TEST_F(GuiScriptControls, TagsCreateNamedControlsAtTheCursor) {
  struct Case {
    const char* markup;
    kvGUIKind kind;
    int dy;           // the control's y minus the cursor's (10)
    bool block;       // the cursor goes below the control
  };
  for (const Case& c : {
           Case{"<button=n,OK>", kvGUIKind::Button, -2, false},
           Case{"<button=n,OK,yoffs=5>", kvGUIKind::Button, 3, false},
           Case{"<switchbutton=n,Lamp,xs=100>", kvGUIKind::SwitchButton, -2, false},
           Case{"<checkbox=n,Check>", kvGUIKind::CheckBox, -2, false},
           Case{"<slide=n,xs=100,yoffs=-3>", kvGUIKind::Slide, -5, false},
           Case{"<progressbar=n,xs=100>", kvGUIKind::ProgressBar, -4, false},
           Case{"<tabbar=n,tabs=A|B>", kvGUIKind::TabBar, -2, true},
           Case{"<view=n,xs=200,ys=100>", kvGUIKind::View, -2, true},
           Case{"<terminal=n,xs=200,ys=60>", kvGUIKind::Terminal, -2, true},
           Case{"<link=n,Label>", kvGUIKind::Link, 0, false},
           Case{"<lineinput=n,xs=100>", kvGUIKind::LineInput, -4, false},
           Case{"<updowncontrol=n,min=0,max=99>", kvGUIKind::UpDownControl, -4, false},
           Case{"<listbox=n,xs=200,ys=50,entries=English|German>", kvGUIKind::ListBox, -2, true},
           Case{"<combobox=n,xs=120,entries=a|b,yoffs=4>", kvGUIKind::ComboBox, 2, false},
           Case{"<editor=n,xs=200,ys=60>", kvGUIKind::Editor, -4, true},
           Case{"<rtfeditor=n,xs=200,ys=60,wordbreak>", kvGUIKind::RTFEditor, -4, true},
       }) {
    page.layoutGrey((std::string("<x=30>") + c.markup + "<save=p><xsave=px>").c_str());
    const kvControl* control = page.find("n");
    ASSERT_NE(control, nullptr) << c.markup;
    EXPECT_EQ(page.kindOf("n"), c.kind) << c.markup;
    EXPECT_EQ(control->x, 30) << c.markup;
    EXPECT_EQ(control->y, 10 + c.dy) << c.markup;
    if (c.block) {
      EXPECT_EQ(page.getValue("px"), 10) << c.markup;
      EXPECT_EQ(page.getValue("p"), control->y + control->height + (c.kind == kvGUIKind::Terminal ? 5 : 0))
          << c.markup;
    } else {
      // A link advances by its label, one pixel less than the control.
      const int right = control->x + control->width - (c.kind == kvGUIKind::Link ? 1 : 0);
      EXPECT_EQ(page.getValue("px"), right) << c.markup;
      EXPECT_EQ(page.getValue("p"), 10) << c.markup;
    }
  }
  EXPECT_STREQ(kvguikind_name(kvGUIKind::UpDownControl), "updowncontrol");
}

TEST_F(GuiScriptControls, ControlsTakeThePagesFontAndTheirOwnPosition) {
  page.layoutGrey("<font=Arial12><button=btOK,OK,xs=30%,x=25%><xsave=px><font=6x13><checkbox=cb,Box>");
  const kvControl* ok = page.find("btOK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->width, 210);
  EXPECT_EQ(ok->x, 175 - 105);
  EXPECT_EQ(page.getValue("px"), ok->x + ok->width);
  EXPECT_EQ(ok->font, kvfont_id(kvfont_findalias("Arial12")));
  EXPECT_EQ(page.find("cb")->height, 13 + 8);
  // After the layout new controls take the standard font again.
  EXPECT_EQ(kvcontrol_defaultfont(), -1);
}

TEST_F(GuiScriptControls, EventsAreIdentifiedByNameFromRealClicksAndKeys) {
  page.layoutGrey("<y=100><button=btOK,OK,xs=80><x=200><button=btCancel,Cancel,xs=80><x=400><checkbox=cbShow,Show>");
  const kvControl* ok = page.find("btOK");
  ctl().click(ok->x + 10, ok->y + 5);
  std::vector<int> got = from_controls();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(page.isControlEvent(got[0], "btOK"));
  EXPECT_FALSE(page.isControlEvent(got[0], "btCancel"));
  EXPECT_FALSE(page.isInputEvent(got[0], "btOK"));
  std::string name;
  EXPECT_TRUE(page.nameOfControlEvent(got[0], name));
  EXPECT_EQ(name, "btOK");
  EXPECT_FALSE(page.nameOfControlEvent(12345, name));
  // Tab moves the focus in the order of the markup; Space then presses.
  ASSERT_TRUE(page.hasFocus("btOK"));
  ctl().tap(Key::Tab);
  events();
  EXPECT_TRUE(page.hasFocus("btCancel"));
  ctl().tap(Key::Space);
  got = from_controls();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(page.isControlEvent(got[0], "btCancel"));
  ctl().tap(Key::Tab);
  ctl().type('y');
  got = from_controls();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(page.isControlEvent(got[0], "cbShow"));
  EXPECT_EQ(page.getValue("cbShow"), 1);
}

TEST_F(GuiScriptControls, ValuesAndTextsByNameActByKind) {
  page.layoutGrey(
      "<button=bt,Push><switchbutton=sw,Lamp,xs=90><checkbox=cb,Box>\n"
      "<slide=sl,xs=200,default=30><progressbar=pb,xs=100><tabbar=tb,tabs=A|B|C>"
      "<terminal=te,xs=200,ys=50><save=yp><xsave=xp>"
      "<lineinput=li,xs=100><updowncontrol=ud,min=0,max=20,digits=2><listbox=lb,xs=100,ys=60,entries=a|b|c>"
      "<combobox=co,xs=100,entries=red|green|blue><editor=ed,xs=200,ys=60><rtfeditor=rt,xs=200,ys=60>");
  struct Case {
    const char* name;
    int set;
    int read;
  };
  for (const Case& c : {Case{"bt", 1, 1}, Case{"bt", 0, 0}, Case{"sw", 1, 1}, Case{"cb", 5, 1}, Case{"cb", 0, 0},
                        Case{"sl", 130, 100}, Case{"sl", 42, 42}, Case{"pb", 50, 50}, Case{"tb", 9, 2},
                        Case{"tb", -1, -1}, Case{"li", 42, 42}, Case{"ud", 25, 20}, Case{"ud", 7, 7},
                        Case{"lb", 1, 1}, Case{"lb", 9, 2}, Case{"co", 2, 2}}) {
    EXPECT_TRUE(page.setValue(c.name, c.set)) << c.name;
    EXPECT_EQ(page.getValue(c.name), c.read) << c.name << " " << c.set;
  }
  EXPECT_EQ(events().size(), 0u);  // setting fires nothing
  EXPECT_EQ(page.getValue("yp"), page.entries()[7].saved);
  // Texts.
  EXPECT_TRUE(page.setText("sl", "64"));
  EXPECT_EQ(page.getValue("sl"), 64);
  EXPECT_TRUE(page.setText("te", "first\nsecond"));
  EXPECT_EQ(static_cast<kvTerminal*>(page.find("te"))->text(), "first\nsecond");
  std::string text = "unchanged";
  EXPECT_FALSE(page.getText("bt", text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_TRUE(page.getText("ud", text));
  EXPECT_EQ(text, "07");
  EXPECT_TRUE(page.getText("lb", text));
  EXPECT_EQ(text, "c");
  EXPECT_TRUE(page.setText("li", "typed text"));
  EXPECT_TRUE(page.getText("li", text));
  EXPECT_EQ(text, "typed text");
  EXPECT_TRUE(page.getText("co", text));
  EXPECT_EQ(text, "blue");
  EXPECT_TRUE(page.setText("co", "green"));
  EXPECT_EQ(page.getValue("co"), 1);
  EXPECT_FALSE(page.setText("co", "purple"));
  EXPECT_TRUE(page.setText("ed", "two\nlines"));
  EXPECT_TRUE(page.getText("ed", text));
  EXPECT_EQ(text, "two\nlines");
  EXPECT_TRUE(page.clearText("ed"));
  EXPECT_TRUE(page.getText("ed", text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(page.setText("rt", "rich"));
  EXPECT_TRUE(page.getText("rt", text));
  EXPECT_EQ(text, "rich");
  EXPECT_TRUE(page.clearText("rt"));
  EXPECT_TRUE(page.setText("ud", "13"));
  EXPECT_EQ(page.getValue("ud"), 13);
  EXPECT_TRUE(page.clearText("li"));
  EXPECT_TRUE(page.getText("li", text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(page.clearText("lb"));
  EXPECT_EQ(page.getValue("lb"), -1);
  EXPECT_FALSE(page.getText("lb", text));  // an empty list leaves the text
  EXPECT_EQ(text, "");
  EXPECT_FALSE(page.setText("cb", "x"));
  EXPECT_FALSE(page.setValue("te", 1));
  EXPECT_FALSE(page.clearText("bt"));
  // Names nobody has.
  EXPECT_EQ(page.getValue("nobody"), 0);
  EXPECT_FALSE(page.setValue("nobody", 1));
  EXPECT_FALSE(page.focus("nobody"));
  EXPECT_EQ(page.find("nobody"), nullptr);
  EXPECT_FALSE(page.openLink("bt"));
  // Focus by name.
  EXPECT_TRUE(page.focus("bt"));
  EXPECT_TRUE(page.hasFocus("bt"));
  EXPECT_FALSE(page.focus("cb"));  // not a kind focus() acts on
  for (const char* name : {"li", "ud", "lb", "co", "ed", "rt"}) {
    EXPECT_TRUE(page.focus(name)) << name;
    EXPECT_TRUE(page.hasFocus(name)) << name;
  }
}

TEST_F(GuiScriptControls, TypingIsAnInputEventOfTheLineInputOnly) {
  page.layoutGrey("<lineinput=liName,xs=150><x=300><listbox=lbLang,xs=100,ys=60,entries=English|German>");
  ASSERT_TRUE(page.focus("liName"));
  ctl().type('a');
  // The window reports the key under its own code; the field its input code.
  std::vector<int> got = events();
  std::string name;
  int input = 0;
  for (int code : got) {
    EXPECT_FALSE(page.nameOfControlEvent(code, name));
    if (page.nameOfInputEvent(code, name)) input = code;
  }
  EXPECT_EQ(name, "liName");
  EXPECT_TRUE(page.isInputEvent(input, "liName"));
  EXPECT_FALSE(page.isInputEvent(input, "lbLang"));
  // A click on the list's second line changes its selection: its input code.
  const kvControl* list = page.find("lbLang");
  ctl().click(list->x + 20, list->y + 4 + kvfont_height(list->font) + 2);
  bool selection = false;
  for (int code : events()) selection |= page.isInputEvent(code, "lbLang");
  EXPECT_TRUE(selection);
  EXPECT_EQ(page.getValue("lbLang"), 1);
}

TEST_F(GuiScriptControls, AReusedNameFindsTheFirstAndDisableGreysAll) {
  page.layoutGrey("<checkbox=same,One,checked><checkbox=same,Two><button=same,Three>");
  EXPECT_EQ(page.getValue("same"), 1);
  page.setValue("same", 0);
  EXPECT_EQ(page.getValue("same"), 0);
  page.disable("same");
  int grey = 0;
  for (const kvGUIEntry& e : page.entries())
    if (e.inUse && e.name == "same") grey += e.control->grey ? 1 : 0;
  EXPECT_EQ(grey, 3);
  page.enable("same");
  grey = 0;
  for (const kvGUIEntry& e : page.entries())
    if (e.inUse && e.name == "same") grey += e.control->grey ? 1 : 0;
  EXPECT_EQ(grey, 0);
}

TEST_F(GuiScriptControls, TheTableGrowsPastAHundredControls) {
  std::string markup;
  for (int i = 0; i < 150; ++i) markup += "<checkbox=cb" + std::to_string(i) + ",C" + std::to_string(i) + ">";
  page.layoutGrey(markup.c_str());
  EXPECT_GE(page.entries().size(), 160u);
  for (int i : {0, 99, 100, 149}) {
    const std::string name = "cb" + std::to_string(i);
    ASSERT_NE(page.find(name.c_str()), nullptr) << name;
    EXPECT_TRUE(page.setValue(name.c_str(), 1));
    EXPECT_EQ(page.getValue(name.c_str()), 1);
  }
}

TEST_F(GuiScriptControls, LayoutGreyCreatesControlsInTheGreySchemeAndRestoresIt) {
  kvsetcolor(KV_COLOR_GREY, 0x336699);
  page.layoutGrey("<button=bt,OK>");
  EXPECT_EQ(static_cast<kvButton*>(page.find("bt"))->face, 0xD0D0D0);
  EXPECT_EQ(kvcolor(KV_COLOR_GREY), 0x336699);
  page.layout("<button=bt,OK>");
  EXPECT_EQ(static_cast<kvButton*>(page.find("bt"))->face, 0x336699);
}

TEST_F(GuiScriptControls, LinksWrapAsWordsAndCarryTheirColours) {
  page.layoutGrey(
      "<font=6x13><linkcolor=008000><linkbackground=ffff00><x=660><link=liHome,Home page,url=https://example.org>"
      "<xsave=px><save=p>");
  const auto* link = static_cast<kvButton*>(page.find("liHome"));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->attr.hyperlink);
  EXPECT_EQ(link->x, 10);  // did not fit before 680
  EXPECT_EQ(link->y, 23);
  EXPECT_EQ(link->labelColour, 0x008000);
  EXPECT_EQ(link->transcolor, 0xFFFF00);
  EXPECT_EQ(link->url, "https://example.org");
  EXPECT_EQ(page.getValue("px"), 10 + 54);
  EXPECT_EQ(page.getValue("p"), 23);
  settle();
  EXPECT_GT(pixels(10, 23, 54, 14, 0x008000), 20);
}

TEST_F(GuiScriptControls, OpenLinkHandsTheTargetOrTheLabelToTheOpener) {
  kivo::test::TempDir dir;
  const std::string opener = dir.file("opener"), out = dir.file("opened");
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << out << ".part'\nmv '" << out << ".part' '"
                        << out << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  setenv("KIVO_OPENER", opener.c_str(), 1);
  auto opened = [&out]() {
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    std::filesystem::remove(out);
    return s.str();
  };
  page.layoutGrey("<link=liA,Example,url=https://example.org/a><link=liB,www.example.net>");
  EXPECT_TRUE(page.openLink("liA"));
  EXPECT_EQ(opened(), "https://example.org/a\n");
  EXPECT_TRUE(page.openLink("liB"));
  EXPECT_EQ(opened(), "http://www.example.net\n");
  unsetenv("KIVO_OPENER");
}

TEST_F(GuiScriptControls, ATableLaysOutItsCellsInColumns) {
  page.layoutGrey(
      "<font=6x13><y=50><table=t1,border,lineheight=20,mincolwidth=30>Name,Value#right\n"
      "-,-\n"
      "|alpha,1\n"
      "beta#bold,22#bool\n"
      "wide cell#colspan\n"
      "</table><save=p>");
  auto* t = static_cast<kvTable*>(page.find("t1"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(page.kindOf("t1"), kvGUIKind::Table);
  EXPECT_EQ(t->columns(), 2);
  EXPECT_EQ(t->rows(), 4);
  EXPECT_EQ(t->columnWidth(0), std::max(30, 6 * 5 + 8));
  EXPECT_EQ(t->columnWidth(1), std::max(30, 6 * 5 + 8));
  EXPECT_EQ(t->y, 50);
  EXPECT_EQ(t->height, 4 * 20 + 2);
  EXPECT_EQ(page.getValue("p"), 50 + 4 * 20 + 2);
  EXPECT_EQ(t->cell(0, 1)->align, 2);
  EXPECT_TRUE(t->cell(0, 0)->ruleBottom);
  EXPECT_TRUE(t->cell(1, 0)->ruleLeft);
  EXPECT_EQ(t->cell(1, 0)->text, "alpha");
  EXPECT_EQ(t->cell(2, 1)->kind, kvTableCellKind::Bool);
  EXPECT_EQ(t->cell(3, 0)->colspan, 2);
  EXPECT_TRUE(t->cell(3, 1)->covered);
  // Words around the table are laid out as usual.
  page.layoutGrey("<table=t2>a,b</table>after<xsave=px>");
  EXPECT_GT(page.getValue("px"), 10);
}

TEST_F(GuiScriptControls, AViewMadeStandardHostsTheFollowingControls) {
  page.layoutGrey("<view=v1,xs=300,ys=200,pys=400,bgcolor=ffffff><standardview=v1><y=20><button=inner,OK>");
  auto* view = static_cast<kvView*>(page.find("v1"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(page.find("inner")->hostobj, reinterpret_cast<intptr_t>(view));
  EXPECT_TRUE(view->showsVertical);
  // The next page goes into the window again.
  page.layoutGrey("<button=outer,OK>");
  EXPECT_EQ(page.find("outer")->hostobj, reinterpret_cast<intptr_t>(&win->views[0]));
}

TEST_F(GuiScriptControls, APageOutlivesItsWindow) {
  page.layoutGrey("<view=v1,xs=300,ys=100><standardview=v1><button=inner,OK><checkbox=cb,Box>");
  win.reset();  // the window, its views and the page's target go away
  page.clear();
  EXPECT_FALSE(page.laidOut);
  page.layoutGrey("<button=b,OK>text");  // no target: nothing drawn, controls made
  EXPECT_NE(page.find("b"), nullptr);
  page.clear();
}

TEST_F(GuiScriptControls, PicturesFromFilesAndFromMemory) {
  kivo::test::TempDir dir;
  kvpxmap p;
  kvpxmap_init(&p);
  p.width = 30;
  p.height = 40;
  p.format = KVPX_TRUECOLOR;
  ASSERT_TRUE(kvpxmap_allocate(&p));
  kvpxmap_clear(&p, 0x00FF00);
  const std::string file = dir.file("green.bmp");
  ASSERT_TRUE(kvpxmap_savetofile(&p, "%s", file.c_str()));
  page.layoutGrey(("<x=100><y=50><image=" + file + "><save=p><xsave=px>").c_str());
  EXPECT_EQ(page.getValue("p"), 90);
  EXPECT_EQ(page.getValue("px"), 10);
  settle();
  EXPECT_EQ(pixels(100, 50, 30, 40, 0x00FF00), 1200);
  // A missing file leaves a note in the text and a line break.
  page.layoutGrey("<font=6x13><image=no/such/file.bmp><save=p>");
  EXPECT_EQ(page.getValue("p"), 23);
  settle();
  EXPECT_GT(pixels(10, 10, 200, 13, 0x000000), 50);
  // Registered pictures by number.
  const int handle = kvguiscript_addpixmap(&p);
  page.layout("<x=200><y=100><memimage=%d><save=p><xsave=px><memimage=999>", handle);
  EXPECT_EQ(page.getValue("p"), 140);
  EXPECT_EQ(page.getValue("px"), 230);
  static const char* const kXpm[] = {"4 3 1 1", "a c #FF0000", "aaaa", "aaaa", "aaaa"};
  const int xpm = kvguiscript_addxpm(kXpm);
  page.layout("<x=300><y=200><image_xpm=%d><save=p><xsave=px>", xpm);
  EXPECT_EQ(page.getValue("p"), 203);
  settle();
  EXPECT_EQ(pixels(300, 200, 4, 3, 0xFF0000), 12);
  kvguiscript_removeimage(handle);
  kvguiscript_removeimage(xpm);
  page.layout("<x=200><y=100><memimage=%d><save=p>", handle);
  EXPECT_EQ(page.getValue("p"), 100);
  page.clear();
  kvpxmap_free(&p);
}

}  // namespace
