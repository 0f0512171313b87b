// A GUIScript page that uses every tag and every control, in a window.
// Every event of a named control is printed on standard output.
//
//   guiscript_page [-grey] [-seconds=N]
//
// -grey lays the page out in the grey colour scheme (as dialogs are);
// -seconds ends the program after N seconds.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/services/services.h"
#include "toolkit/widgets/guiscript/guiscript.h"
#include "toolkit/widgets/views/views.h"

namespace {

const char* const kSmiley[] = {
    "16 16 3 1", ". c None", "y c #FFD800", "k c #000000",
    ".....kkkkkk.....", "...kkyyyyyykk...", "..kyyyyyyyyyyk..", ".kyyyyyyyyyyyyk.",
    ".kyyykkyykkyyyk.", "kyyyykkyykkyyyyk", "kyyyyyyyyyyyyyyk", "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk", "kyykyyyyyyyykyyk", "kyyykyyyyyykyyyk", ".kyyykkkkkkyyyk.",
    ".kyyyyyyyyyyyyk.", "..kyyyyyyyyyyk..", "...kkyyyyyykk...", ".....kkkkkk.....",
};

// A small colour ramp, as a file for the image tag and in memory.
bool make_picture(kvpxmap& p) {
  kvpxmap_init(&p);
  p.width = 64;
  p.height = 32;
  p.format = KVPX_TRUECOLOR;
  if (!kvpxmap_allocate(&p)) return false;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) kvpxmap_setpixel(&p, x, y, (x * 4) << 16 | (y * 8) << 8 | 0x80);
  return true;
}

std::string page_markup(const std::string& picture_file, int xpm, int pixmap) {
  std::string m;
  m += "<backgroundcolor=ffffff><font=arial20><b><center>GUIScript: every tag and control\n</center></b>";
  m += "<font=arial16><hline>";
  m += "Plain words wrap before the right margin. <b>Bold words</b>, <textcolor=800000>coloured words"
       "<textcolor=000000>, <big>bigger <small>and <small>smaller<big> text, the characters <char=<> and "
       "<char=>>, palette characters <achar=C#><achar=9#><achar=BA#><textcolor=000000> and a "
       "<link=liDocs,link to the guide,url=https://example.org/guiscript>.\n";
  m += "<bullet=1> A bullet<x=250><bullet=1> and another<x=500><font=crnew16>crnew16<font=arial16>\n<hline>";
  m += "<button=btPush,Push> <button=btDefault,Default,default> <button=btFlat,Flat,flat> "
       "<button=btThin,Thin,thinborder> <button=btLatch,Latched,keeppressed,pressed> "
       "<button=btUp,up,arrow,xs=24> <button=btGrey,Grey,grey> <button=btTool,Red,bgcolor=c00000>\n\n";
  m += "<switchbutton=swOn,Lamp on,xs=110,on> <switchbutton=swOff,Lamp off,xs=110> "
       "<checkbox=cbSquare,Square,checked> <checkbox=cbRound,Round,round,checked> "
       "<checkbox=cbFlat,Flat,2d> <checkbox=cbGrey,Grey,grey,checked> <checkbox=cbOnly,-,boxonly,xs=20,checked>\n\n";
  m += "Name <lineinput=liName,xs=150,default=Vabrel> Value <updowncontrol=udValue,min=0,max=500,default=120> "
       "<slide=slPos,xs=180,showpos,default=60> <progressbar=pbLoad,xs=110> "
       "<combobox=coColour,xs=90,entries=red|green|blue>\n\n";
  m += "<tabbar=tbOne,tabs=Messages|Settings|Help & Info><yinc=6>"
       "<tabbar=tbTwo,x=0,xs=100%,tabs=Quick set|Size & Position|Font & Color|Speed,style=2><yinc=8>";
  m += "<save=yRow><listbox=lbLanguage,xs=170,ys=58,entries=English|German|French|Italian|Spanish>";
  m += "<restore=yRow><x=200><leftborder=200><terminal=teLog,xs=230,ys=58><leftborder=10>";
  m += "<restore=yRow><x=450><leftborder=450><font=6x13>"
       "<table=tbData,border,lineheight=18,mincolwidth=40>Key,Value#right,On\n-,-,-\nwidth,350#right,1#bool\n"
       "font,Arial16#combobox,0#bool\nsave#button#colspan=3\n</table><font=arial16><leftborder=10><yinc=8>\n";
  m += "<image=" + picture_file + "><restore=yRow><yinc=140><x=90><image_xpm=" + std::to_string(xpm) +
       "><restore=yRow><yinc=140><x=120><memimage=" + std::to_string(pixmap) + ">";
  m += "<restore=yRow><yinc=100><x=560><editor=edNotes,xs=190,ys=60>";
  m += "<restore=yRow><yinc=140><x=200><fillrect=40,32,00a000><x=250><view=vwInner,xs=300,ys=60,pys=200,"
       "bgcolor=f0f0ff><standardview=vwInner><y=4>Inside a view: <button=btInner,Inner>\n"
       "and more lines\nto scroll\n";
  return m;
}

void example_main() {
  std::string value;
  const int seconds = kvopt_value("seconds", value) ? std::atoi(value.c_str()) : 0;
  const bool grey = kvopt_is_set("grey");

  kvpxmap picture;
  const std::string picture_file = kvtmpname_ext("bmp");
  if (!make_picture(picture) || !kvpxmap_savetofile(&picture, "%s", picture_file.c_str()))
    std::printf("guiscript_page: the picture could not be made\n");
  const int xpm = kvguiscript_addxpm(kSmiley);
  const int pixmap = kvguiscript_addpixmap(&picture);

  kvWindow window;
  if (!window.create("GUIScript,x=60,y=40,xs=780,ys=600,bgcolor=ffffff,noquit")) {
    std::printf("guiscript_page: the window could not be opened\n");
    return;
  }
  kvGUIScript page;
  const std::string markup = page_markup(picture_file, xpm, pixmap);
  // The page has no printf conversions: its per cent signs stand before ",".
  if (grey)
    page.layoutGrey(markup.c_str());
  else
    page.layout(markup.c_str());
  page.setValue("pbLoad", 65);
  page.setText("teLog", "$ vabrel -slave\nstarted\nfeeds: 12\nnext in 5 s");
  page.setText("edNotes", "Notes may run over\nseveral lines.");
  page.focus("btPush");

  kvTimer quit_timer;
  if (seconds > 0) quit_timer.start(seconds * 1000);
  while (kvrunning()) {
    const int code = kvgetevent();
    if (code == 0 || code == window.codes[0] || code == quit_timer.code) break;
    std::string name;
    if (page.nameOfControlEvent(code, name))
      std::printf("%s: value %d\n", name.c_str(), page.getValue(name.c_str()));
    else if (page.nameOfInputEvent(code, name))
      std::printf("%s: input\n", name.c_str());
    else
      continue;
    if (name == "liDocs") page.openLink("liDocs");
    std::fflush(stdout);
  }
  page.clear();
  window.close();
  kvpxmap_free(&picture);
}

}  // namespace

int main(int argc, char** argv) { return kventry(argc, argv, example_main); }
