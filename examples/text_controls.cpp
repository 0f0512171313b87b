// A page with every text and list control, and the toolkit's dialogs on
// demand. Runs on any backend (KIVO_BACKEND=x11 or headless).
//
//   text_controls [-seconds=N] [-dialog=NAME]
//
// -seconds ends the program after N seconds. -dialog opens one dialog over
// the page once it is drawn: info, longinfo, yesno, janein, text, notice,
// menu, file, save, colour, font. Each answer is printed on standard output.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/core/font/font.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/dialogs/dialogs.h"
#include "toolkit/widgets/views/views.h"

namespace {

void label(kvWindow& w, int x, int y, const char* text) { w.text(x, y, 0x000000, "%s", text); }

void open_dialog(const std::string& name) {
  std::string text;
  if (name == "info") infoBox("The settings were saved.");
  if (name == "longinfo") {
    std::string long_text;
    for (int i = 0; i < 30; ++i) long_text += "A long message that needs more room than a small box offers. ";
    infoBox("%s", long_text.c_str());
  }
  if (name == "yesno") std::printf("answer: %d\n", askYesNo("Delete the selected message?"));
  if (name == "janein") std::printf("answer: %d\n", askJaNein("Nachricht wirklich l\xF6schen?"));
  if (name == "text" && askText(text, "Enter the name for this ticker:")) std::printf("text: %s\n", text.c_str());
  if (name == "notice") {
    showNotice("Loading the feeds...");
    kvwait(3);
    closeNotice();
  }
  if (name == "menu") std::printf("menu: %d\n", popupMenu("entries=Cut|Copy|Paste|-|Select All,x=120,y=140"));
  if (name == "file" && chooseFile(text, "open,filter=*.txt;*.cfg|Text files,filter=*.*|All files"))
    std::printf("file: %s\n", text.c_str());
  if (name == "save" && chooseFile(text, "save,defaultext=txt,suggestion=messages.txt,filter=*.txt|Text files"))
    std::printf("file: %s\n", text.c_str());
  if (name == "colour") std::printf("colour: %06X\n", chooseColour(0x2060C0, "Choose Color"));
  if (name == "font" && chooseFont(text)) std::printf("font: %s\n", text.c_str());
  std::fflush(stdout);
}

void example_main() {
  std::string value;
  const int seconds = kvopt_value("seconds", value) ? std::atoi(value.c_str()) : 0;
  std::string dialog;
  kvopt_value("dialog", dialog);

  kvWindow w;
  w.create("Text and list controls,x=60,y=40,xs=760,ys=560,cys=560");
  w.clear(0xF4F4F4);
  kvcontrol_setdefaultfont(kvfont_loadsystem("DejaVu Sans,points=10"));

  label(w, 20, 16, "Line input:");
  kvLineInput plain, secret, right, grey;
  plain.create("x=130,y=12,xs=200,default=Hello,maxlen=40");
  label(w, 20, 46, "Password:");
  secret.create("x=130,y=42,xs=200,password,default=secret");
  label(w, 20, 76, "Right-aligned:");
  right.create("x=130,y=72,xs=200,align=right,default=1234");
  label(w, 20, 106, "Greyed:");
  grey.create("x=130,y=102,xs=200,grey,default=cannot change");

  label(w, 20, 140, "List box:");
  kvListBox list, choose;
  list.create("x=20,y=160,xs=200,ys=140,markedlines");
  for (const char* s : {"English", "Deutsch", "Fran\xE7" "ais", "Espa\xF1ol", "Italiano", "Nederlands", "Svenska",
                        "Norsk", "Dansk", "Suomi", "Polski"})
    list.addLine("%s", s);
  list.setValue(2);
  label(w, 240, 140, "Choose boxes:");
  choose.create("x=240,y=160,xs=200,ys=140,markedlines,choosebox,entries=Tagesschau|BBC News|Heise|Golem");
  choose.setChecked(0, true);
  choose.setChecked(2, true);

  label(w, 470, 16, "Combo box:");
  kvComboBox combo;
  combo.create("x=560,y=12,xs=180,entries=Left to right|Right to left|Up|Down,start=1");

  label(w, 470, 56, "Editor (line numbers, auto-indent):");
  kvEdit editor;
  editor.create("x=470,y=76,xs=270,ys=224,showlinenumbers,autoindent,tabs=4");
  editor.setText("Vabrel messages\n\tindented line\nA line long enough to scroll sideways in the editor.\n"
                 "<color=FF0000>red</color>\n\xC4\xD6\xDC \xE4\xF6\xFC \xDF \x80");

  label(w, 20, 318, "Rich-text editor (word wrap):");
  kvRTFEdit rtf;
  rtf.create("x=20,y=338,xs=720,ys=200,wordbreak");
  rtf.setText("Your messages or RSS-Feeds in a soft scrolling ticker tape. Freely configurable. "
              "Desktop can be resized.\n\nVabrel also works together with full screen applications. "
              "Text may be colored and with images.");
  w.update();

  if (!dialog.empty()) {
    kvwait(0.3);
    open_dialog(dialog);
  }
  if (seconds > 0) {
    kvTimer quit(seconds * 1000);
    while (kvrunning()) {
      const int code = kvgetevent();
      if (code == quit.code) break;
    }
    return;
  }
  while (kvrunning()) kvgetevent();
}

}  // namespace

int main(int argc, char** argv) { return kventry(argc, argv, example_main); }
