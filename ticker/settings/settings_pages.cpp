#include "ticker/settings/settings_pages.h"

#include "ticker/settings/rules_page.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/scroller_window.h"
#include "ticker/settings/settings_text.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/guiscript/guiscript.h"

namespace {

using kivo::core::format;

int highestExtraExample = 0;

constexpr int kQuickSetBaseHeight = 750;
constexpr int kExtraRowGap = 16;
constexpr int kExtraRowMinPicture = 32;
constexpr const char* kWebfileServicePage = "http://localhost/vabrel_webfiles/";

// The six example rows of the Quick set page.
std::string QuickSetPage(bool g) {
  std::string m = Say(g, "Some examples for quickliy setting some options for the text line. \n",
                      "Hier können verschiedene Einstellungen auf einmal vorgenommen werden. "
                      "Das Berechnen einer neuen Schrift kann einen Moment dauern.\n");
  m += "<hline>";
  const char* en[6] = {"Standard example.", "List of sources, like news.", "", "Small font.", "Huge font with shadow.",
                       "Presentation"};
  const char* de[6] = {"Standard-Beispiel", "Textliste, z.B. Nachrichten", "", "Kleine Schrift",
                       "Große Schattenschrift", "Präsentation"};
  for (int i = 1; i <= 6; ++i) {
    m += format("<button=btQuickSet%d,%s %d,xs=120>", i, Say(g, "Example", "Beispiel").c_str(), i);
    m += format("<leftborder=150><rightborderpos=390><save=y%d>", i);
    m += Say(g, en[i - 1], de[i - 1]);
    m += format("<leftborder=10><rightborder=10><restore=y%d><x=420>", i);
    m += format("<image=example%d.bmp>", i);
    m += i == 6 ? "<save=yap>" : format("<restore=y%d><yinc=60>\n", i);
  }
  m += Say(g, "<restore=yap>\n<hline>More examples:\n\n", "<restore=yap>\n<hline>Weitere Beispiele:\n\n");
  const std::vector<ExtraExample> extras = FindExtraExamples(DataDir());
  highestExtraExample = 0;
  for (const ExtraExample& e : extras) {
    m += format("<button=btSetAddExample%04d,%s,xs=80><x=110><image=%s>\n", e.number,
                Say(g, "Activate", "Aktivieren").c_str(), e.file.c_str());
    highestExtraExample = std::max(highestExtraExample, e.number);
  }
  m += format("\n<ysize=%d>\n", QuickSetPageHeight(extras));
  return m;
}

std::string SliderRow(bool g, const char* en, const char* de, const char* slide, const char* updown, int max,
                      const std::string& remark = "") {
  return Say(g, en, de) + format("<x=100><yinc=4><slide=%s,xs=350,showpos><x=500><yinc=-4>", slide) +
         format("<updowncontrol=%s,xs=80,min=0,max=%d> pixel", updown, max) + remark + "\n\n";
}

std::string SizePositionPage(bool g) {
  std::string m = "<ysize=600>";
  m += Say(g,
           "Here the width and position of the news line are set. Its height follows from the font; an offset "
           "above and below the text and a border colour can be set.\n\n",
           "Hier werden Breite und Position der Textzeile eingestellt. Die Höhe ergibt sich aus der Schrift; "
           "ein Abstand über und unter dem Text und eine Randfarbe können gesetzt werden.\n\n");
  m += SliderRow(g, "Width:", "Breite:", "slWidth", "udWidth", 30000);
  // Only the German page remarks on the least height.
  m += SliderRow(g, "Height:", "Höhe:", "slHeight", "udYOffset", 3000,
                 Say(g, "", "\n<x=100><yinc=-2>(die Mindesthöhe hängt von der Zeichengröße ab)"));
  m += SliderRow(g, "X-position:", "X-Position:", "slX", "udX", 3000);
  m += SliderRow(g, "Y-position:", "Y-Position:", "slY", "udY", 3000);
  m += Say(g, "The news line can also be dragged around with the mouse.\n<hline>",
           "Die Textzeile kann auch mit der Maus verschoben werden.\n<hline>");
  m += Say(g, "The Desktop can be resized, so <b>no window is covered</b> by the news line.\n\n",
           "Der Desktop kann verkleinert werden, so dass <b>kein Fenster verdeckt</b> wird.\n\n");
  m += Say(g, "<switchbutton=btFixTop,Stick news line on top of the screen,xs=340>",
           "<switchbutton=btFixTop,Textzeile oben,xs=340>");
  m += Say(g, "<switchbutton=btFixBottom,Stick news line on the bottom of the screen,xs=340>\n\n",
           "<switchbutton=btFixBottom,Textzeile unten,xs=340>\n\n");
  m += Say(g, "<hline>Window flags\n\n", "<hline><b>Fenstereigenschaften</b>\n\n");
  m += Say(g, "<checkbox=cbAlwaysOnTop,Always on top of all windows>\n<yinc=12>",
           "<checkbox=cbAlwaysOnTop,Immer über allen Fenstern>\n<yinc=12>");
  m += Say(g,
           "<checkbox=cbOnDesktop,Always on the Desktop> (even if the desktop is shown or all windows are "
           "minimised)\n<yinc=12>",
           "<checkbox=cbOnDesktop,Immer auf dem Desktop> (auch wenn der Desktop angezeigt oder alle Fenster "
           "minimiert werden)\n<yinc=12>");
  m += Say(g,
           "<checkbox=cbResizeDesktop,Resize desktop> (place the line at the top or bottom of the screen "
           "first)\n<yinc=12>",
           "<checkbox=cbResizeDesktop,Desktop verkleinern> (die Zeile vorher oben oder unten am Bildschirm "
           "platzieren)\n<yinc=12>");
  m += Say(g,
           "<checkbox=cbOverScreensaver,Always visible> <xsave=xos>even if a screen saver or fullscreen "
           "application is active.\n<xrestore=xos>(works only if this settings window is closed)\n<yinc=2>",
           "<checkbox=cbOverScreensaver,Immer sichtbar> <xsave=xos>auch über Bildschirmschonern und "
           "Vollbildprogrammen.\n<xrestore=xos>(nur wenn dieses Einstellungsfenster geschlossen ist)\n<yinc=2>");
  return m;
}

std::string ColourButton(const char* name, const std::string& label, int colour, const char* extra = "") {
  return format("<button=%s,%s,%sbgcolor=%06x>", name, label.c_str(), extra, colour & 0xFFFFFF);
}

std::string FontColourPage(bool g) {
  const TickerSettingsRecord& s = TickerSettings;
  std::string m = "<ysize=800>";
  m += ColourButton("btTextColor", Say(g, "Text color", "Textfarbe"), s.textColor, "xs=120,");
  m += "<x=300>" + ColourButton("btBGColor", Say(g, "Background color", "Hintergrundfarbe"), s.backgroundColor,
                                "xs=120,");
  m += Say(g, "<x=480><button=btBGColorFromBG,Choose color underneath line,xs=230>\n\n",
           "<x=480><button=btBGColorFromBG,Farbe unter der Zeile nehmen,xs=230>\n\n");
  m += Say(g,
           "<checkbox=cbFarbverlauf,Color gradient>\nColor changes from top to bottom. From Text color to this "
           "color:",
           "<checkbox=cbFarbverlauf,Farbverlauf>\nDie Farbe ändert sich von oben nach unten, von der Textfarbe "
           "zu dieser Farbe:");
  m += "<x=560><yinc=-5>" + ColourButton("btTextColor2", Say(g, "Text color 2", "Textfarbe 2"), s.textColor2,
                                         "xs=150,") + "\n\n";
  m += Say(g,
           "<checkbox=cbHGFarbverlauf,Background color gradient>\nColor changes from Background color to this "
           "color:",
           "<checkbox=cbHGFarbverlauf,Hintergrund-Farbverlauf>\nDie Farbe ändert sich von der Hintergrundfarbe "
           "zu dieser Farbe:");
  m += "<x=560><yinc=-5>" +
       ColourButton("btBGColor2", Say(g, "Background color 2", "Hintergrundfarbe 2"), s.backgroundColor2,
                    "xs=150,") + "\n\n";
  m += Say(g,
           "Current font: <xsave=xFont><save=yFont>\n\n\n<yinc=-8><button=btChooseFont,Choose font,xs=150>"
           "              <checkbox=cbAntialias,Antialiasing>\n\n",
           "Aktuelle Schrift: <xsave=xFont><save=yFont>\n\n\n<yinc=-8><button=btChooseFont,Schrift wählen,xs=150>"
           "              <checkbox=cbAntialias,Kantenglättung>\n\n");
  m += Say(g, "<hline>\n<checkbox=cbSchattenschrift,Shadow effect on>   <yinc=-21><x=300><image=shadow.bmp>\n",
           "<hline>\n<checkbox=cbSchattenschrift,Schattenschrift an>   <yinc=-21><x=300><image=shadow.bmp>\n");
  m += Say(g, "Shadow position x: ", "Schattenposition x: ") +
       "<x=170><slide=slShadowX,xs=200,showpos><x=400>y: <slide=slShadowY,xs=200,showpos>\n\n";
  m += Say(g, "Shadow color: ", "Schattenfarbe: ") + "<x=170><slide=slShadowColor,xs=200,showpos>" +
       Say(g, " (relative to the text color)\n", " (relativ zur Textfarbe)\n");
  m += Say(g, "<checkbox=cbShadowColorConst,define shadow color>", "<checkbox=cbShadowColorConst,Schattenfarbe festlegen>");
  m += "<x=300>" + ColourButton("btShadowColor", Say(g, "Set color", "Farbe"), s.shadowColor, "xs=100,") + "\n\n";
  m += Say(g, "<x=150><button=btShadowOK,Apply changes for shadow,xs=300>\n<hline>\n",
           "<x=150><button=btShadowOK,Schatten übernehmen,xs=300>\n<hline>\n");
  m += Say(g, "Outline <UpDownControl=udCharRand,min=0,max=10,xs=40> pixel     (0=no outline)",
           "Rand <UpDownControl=udCharRand,min=0,max=10,xs=40> Pixel     (0=kein Rand)");
  m += "   <yinc=-10><image=rand.bmp>\n";
  m += Say(g, "Outline color: ", "Randfarbe: ") + "<x=170><slide=slRandColor,xs=200,showpos>" +
       Say(g, " (relative to the text color)\n", " (relativ zur Textfarbe)\n");
  m += Say(g, "<checkbox=cbRandColorConst,define outline color>", "<checkbox=cbRandColorConst,Randfarbe festlegen>");
  m += "<x=300>" + ColourButton("btRandColor", Say(g, "Set color", "Farbe"), s.outlineColor, "xs=100,") + "\n\n";
  m += Say(g, "<x=150><button=btRandOK,Apply changes for outline,xs=300>\n<hline>\n",
           "<x=150><button=btRandOK,Rand übernehmen,xs=300>\n<hline>\n");
  m += Say(g,
           "Calculating huge fonts may take several seconds. On the shadow and outline sliders the middle (50 %) "
           "means 0; values around 45-55 % suit the shadow offset.\n",
           "Das Berechnen großer Schriften kann einige Sekunden dauern. Bei den "
           "Schiebereglern für Schatten und Rand bedeutet die Mitte (50 %) den Wert 0; für den Schattenversatz eignen sich "
           "Werte um 45-55 %.\n");
  return m;
}

std::string SpeedPage(bool g) {
  return Say(g, "Adjust the speed of the news line:\n\n", "Geschwindigkeit der Textzeile einstellen:\n\n") +
         "<slide=slSpeed,showpos,xs=350><yinc=-4><x=500><updowncontrol=udSpeed,xs=80,min=0,max=20>\n\n";
}

std::string ModeRow(bool g, int mode, const char* en_label, const char* de_label, const std::string& en_text,
                    const std::string& de_text) {
  return format("<checkbox=cbMode%d,", mode) + Say(g, en_label, de_label) + "><leftborder=200><x=200>" +
         Say(g, en_text.c_str(), de_text.c_str()) + "<leftborder=10>\n";
}

std::string TextSourcePage(bool g) {
  std::string m = "<ysize=650>";
  m += Say(g, "Messages are normally entered directly on page \"Messages\".\n",
           "Meldungen werden normalerweise direkt auf der Seite \"Meldungen\" eingegeben.\n");
  m += Say(g,
           "There are several modes available. On this page the mode is choosen, all settings for it are on page "
           "<link=liMsg,Messages>.\n\n<hline>\n",
           "Es gibt mehrere Betriebsarten. Hier wird die Betriebsart gewählt, alle Einstellungen dazu sind auf "
           "der Seite <link=liMsg,Meldungen>.\n\n<hline>\n");
  m += ModeRow(g, 0, "Direct input", "Direkte Eingabe", "Messages are edited in the built-in editor.\n",
               "Die Meldungen werden im eingebauten Editor bearbeitet.\n");
  m += ModeRow(g, 1, "Messages from file", "Meldungen aus Datei",
               "Messages come from a local, network or internet file; colour and image formatting is allowed.\n",
               "Die Meldungen kommen aus einer lokalen, Netzwerk- oder Internet-Datei; Farben und Bilder sind "
               "erlaubt.\n");
  m += ModeRow(g, 2, "List of sources", "Liste von Quellen",
               "Several files are read in turn; text files, RSS feeds and HTML files may be mixed.\n",
               "Mehrere Dateien werden nacheinander gelesen; Textdateien, RSS-Feeds und HTML-Dateien können "
               "gemischt werden.\n");
  m += ModeRow(g, 3, "Webfile", "Webdatei",
               format("Like an external text file, but maintained on the webfile service: "
                      "<link=liWebFile,webfile service,url=%s>.\n", kWebfileServicePage),
               format("Wie eine externe Textdatei, aber auf dem Webdatei-Dienst gepflegt: "
                      "<link=liWebFile,Webdatei-Dienst,url=%s>.\n", kWebfileServicePage));
  m += ModeRow(g, 4, "Presentation mode", "Präsentationsmodus",
               "Full screen; each message has an image; shown as a slide show.\n",
               "Vollbild; jede Meldung hat ein Bild; wird als Diaschau gezeigt.\n");
  m += ModeRow(g, 5, "Network messaging", "Netzwerk-Meldungen",
               "Several tickers on several computers; any user can add a message that spreads through the "
               "network.\n",
               "Mehrere Ticker auf mehreren Rechnern; jeder Benutzer kann eine Meldung hinzufügen, die sich im "
               "Netzwerk verbreitet.\n");
  return m;
}

std::string LanguagePage(bool g) {
  return Say(g, "Select the language for the user interface.\n\n",
             "Wählen Sie die Sprache der Benutzeroberfläche.\n\n") +
         Say(g, "<listbox=lbLanguage,xs=200,ys=50,entries=English|German>",
             "<listbox=lbLanguage,xs=200,ys=50,entries=English|Deutsch>");
}

std::string MousePage(bool g) {
  std::string m = Say(g, "With the mouse you can:\n\n", "Mit der Maus können Sie:\n\n");
  m += Say(g,
           "<bullet=1> Stop scrolling and scroll manually\n<bullet=1> Open a link of a message in the web browser\n"
           "<bullet=1> Hide the ticker\n<bullet=1> Open this settings window\n\n",
           "<bullet=1> Die Zeile anhalten und von Hand scrollen\n<bullet=1> Den Link einer Meldung im Browser "
           "öffnen\n<bullet=1> Den Ticker verstecken\n<bullet=1> Dieses Einstellungsfenster öffnen\n\n");
  m += Say(g,
           "For public places the mouse functions can be switched off. The settings window is then opened with "
           "the tool <b>VabrelSettings</b> from the start menu.\n\n",
           "Für öffentliche Orte können die Mausfunktionen abgeschaltet werden. Das Einstellungsfenster wird dann "
           "mit dem Programm <b>VabrelSettings</b> aus dem Startmenü geöffnet.\n\n");
  m += Say(g, "<checkbox=cbMouseOff,Ignore mouse input>", "<checkbox=cbMouseOff,Mauseingaben ignorieren>");
  return m;
}

// The picture preview of the logo and divider pages: the picture, its file
// name beside it.
std::string PicturePreview(kvpxmap& preview, const std::string& file) {
  const int id = kvguiscript_addpixmap(&preview);
  return format("<save=yL><memimage=%d><save=yL1><restore=yL><leftborder=150><x=150>", id) +
         kivo::core::utf8_to_cp1252(file.empty() ? "topleft1.gif" : file) + "\n<leftborder=10><restore=yL1>";
}

std::string DesignLogoPage(bool g) {
  const TickerSettingsRecord& s = TickerSettings;
  std::string m = "<ysize=500>";
  m += Say(g, "Hera a frame or lines can be set.\n\n\n", "Hier kann ein Rahmen oder eine Linie gesetzt werden.\n\n\n");
  m += Say(g, "<save=y1>Line width <x=100><updowncontrol=udBorder,xs=60,min=0,max=100> pixel\n\n\n",
           "<save=y1>Linienbreite <x=100><updowncontrol=udBorder,xs=60,min=0,max=100> Pixel\n\n\n");
  m += "<x=100>" + format("<button=btBorderColor,%s,bgcolor=%06x,xs=120>\n\n\n",
                          Say(g, "Line color", "Linienfarbe").c_str(), s.frameColor & 0xFFFFFF);
  m += Say(g, "<leftborder=400><restore=y1>Type:", "<leftborder=400><restore=y1>Art:");
  m += Say(g, "<x=500><checkbox=cbRahmen0,Frame>\n\n<yinc=-6>", "<x=500><checkbox=cbRahmen0,Rahmen>\n\n<yinc=-6>");
  m += Say(g, "<x=500><checkbox=cbRahmen1,Line on top>\n\n<yinc=-6>",
           "<x=500><checkbox=cbRahmen1,Linie oben>\n\n<yinc=-6>");
  m += Say(g, "<x=500><checkbox=cbRahmen2,Line at the bottom>\n\n<yinc=-6>",
           "<x=500><checkbox=cbRahmen2,Linie unten>\n\n<yinc=-6>");
  m += Say(g, "<x=500><checkbox=cbRahmen3,Line on top and bottom><leftborder=10>\n\n<yinc=-6><hline>",
           "<x=500><checkbox=cbRahmen3,Linie oben und unten><leftborder=10>\n\n<yinc=-6><hline>");
  m += Say(g, "<b>Image/Logo</b>  -- an image which is permanently displayed can be set.\n\n",
           "<b>Bild/Logo</b>  -- ein Bild, das ständig angezeigt wird, kann gesetzt werden.\n\n");
  m += Say(g,
           "<checkbox=cbLogoL,Left side>     <checkbox=cbLogoR,Right side>     <button=btLogoFile,Choose file,xs=150>"
           "    <button=btLogoURL,Paste image URL from clipboard,xs=240>\n\n",
           "<checkbox=cbLogoL,Links>     <checkbox=cbLogoR,Rechts>     <button=btLogoFile,Datei wählen,xs=150>"
           "    <button=btLogoURL,Bild-URL aus Zwischenablage,xs=240>\n\n");
  m += PicturePreview(LineWindow.logoPreview, s.logoFile);
  m += Say(g, "\nImages may also be added by drag&drop.\n", "\nBilder können auch per Drag&Drop eingefügt werden.\n");
  m += format(Say(g, "For best results the image should be %d pixels high. Otherwise it will be resized.\n",
                  "Am besten ist das Bild %d Pixel hoch. Andernfalls wird es angepasst.\n")
                  .c_str(),
              LineHeight());
  m += "<hline>";
  return m;
}

std::string DividerPage(bool g) {
  const TickerSettingsRecord& s = TickerSettings;
  std::string m = "<ysize=500>";
  m += Say(g,
           "A divider such as +++ separates the messages. It should have blanks around it.\n\n",
           "Ein Trennzeichen wie +++ trennt die Meldungen. Es sollte von Leerzeichen umgeben sein.\n\n");
  m += Say(g, "<checkbox=cbDivider,Divider active>\n\n\n", "<checkbox=cbDivider,Trennzeichen aktiv>\n\n\n");
  m += Say(g, "Divider: <lineinput=liDivider,xs=100,font=crnew16>",
           "Trennzeichen: <lineinput=liDivider,xs=100,font=crnew16>");
  const int colour = s.dividerColor < 0 ? s.textColor : s.dividerColor;
  m += "<x=300><yinc=-2>" + ColourButton("btDivColor", Say(g, "Divider color", "Farbe"), colour, "xs=120,");
  m += Say(g, "       <checkbox=cbDivColor,Use text color>", "       <checkbox=cbDivColor,Textfarbe benutzen>");
  m += Say(g, "\n\n\n<checkbox=cbTrennzeichenImage,Use an image as divider>   \n\n",
           "\n\n\n<checkbox=cbTrennzeichenImage,Ein Bild als Trennzeichen>   \n\n");
  m += Say(g,
           "Size <yinc=4><slide=slTSize,xs=200,showpos><yinc=-4>          <button=btTrennFile,From file...,xs=150>"
           "    <button=btTrennURL,URL from clipboard,xs=200>\n\n",
           "Größe <yinc=4><slide=slTSize,xs=200,showpos><yinc=-4>          <button=btTrennFile,Aus Datei...,xs=150>"
           "    <button=btTrennURL,URL aus Zwischenablage,xs=200>\n\n");
  m += PicturePreview(LineWindow.dividerPreview, s.dividerImageFile);
  m += Say(g, "\nImages can also be added via drag&drop into this settings window.\n<hline>",
           "\nBilder können auch per Drag&Drop in dieses Fenster eingefügt werden.\n<hline>");
  return m;
}

std::string StartPage(bool g) {
  if (TickerState.main.secondInstance)
    return Say(g,
               "This ticker is not the \"main ticker\", therefore here are no start options.\n"
               "Only the main ticker is stopped and started.\n\n",
               "Dieser Ticker ist nicht der \"Hauptticker\", deshalb gibt es hier keine Startoptionen.\n"
               "Nur der Hauptticker wird beendet und gestartet.\n\n");
  std::string m = Say(g, "<b>Auto start</b>\n\n", "<b>Autostart</b>\n\n");
  m += format(Say(g, "<checkbox=cbAutostart,Start %s automatically> <x=400>Delay 0 ",
                  "<checkbox=cbAutostart,%s automatisch starten> <x=400>Verzögerung 0 ")
                  .c_str(),
              "Vabrel");
  m += Say(g, "<yinc=4><slide=slAutoStartVzg,xs=100><yinc=-4> 120 seconds\n\n",
           "<yinc=4><slide=slAutoStartVzg,xs=100><yinc=-4> 120 Sekunden\n\n");
  m += Say(g,
           "The ticker starts when you log in. The delay lets the desktop settle first.\n<hline>",
           "Der Ticker startet bei der Anmeldung. Die Verzögerung lässt dem Desktop Zeit zum Starten.\n<hline>");
  m += Say(g, "<b>Settings window</b>\n\n", "<b>Einstellungsfenster</b>\n\n");
  m += Say(g, "<checkbox=cbWindowOnStart,Display this window on program start>\n\n",
           "<checkbox=cbWindowOnStart,Dieses Fenster beim Programmstart anzeigen>\n\n");
  m += Say(g, "It can always be opened with a right click on the news line.\n<hline>",
           "Es kann jederzeit mit einem Rechtsklick auf die Textzeile geöffnet werden.\n<hline>");
  m += Say(g, "<b>Start document or program</b>\n", "<b>Dokument oder Programm starten</b>\n");
  m += Say(g,
           "A file, for example a presentation, is launched after the ticker has started.\n\n",
           "Eine Datei, zum Beispiel eine Präsentation, wird nach dem Start des Tickers geöffnet.\n\n");
  m += Say(g, "<button=btStartFile,File...,xs=150>          <button=btDelFile,Deactivate it.,xs=150>\n\n",
           "<button=btStartFile,Datei...,xs=150>          <button=btDelFile,Abschalten,xs=150>\n\n");
  m += "<save=yStartFile>" + kivo::core::utf8_to_cp1252(TickerSettings.startFile) + "\n<hline>";
  m += Say(g, "<b>Scheduled hiding</b>\n", "<b>Zeitgesteuertes Ausblenden</b>\n");
  m += Say(g, "Enter \"0\" to switch it off.\n\n", "\"0\" schaltet es ab.\n\n");
  m += Say(g,
           "Hide ticker after <updowncontrol=udLaufzeit,xs=80,min=0,max=999> Minutes for "
           "<updowncontrol=udPausenzeit,xs=80,min=0,max=999> Minutes. ",
           "Ticker nach <updowncontrol=udLaufzeit,xs=80,min=0,max=999> Minuten für "
           "<updowncontrol=udPausenzeit,xs=80,min=0,max=999> Minuten ausblenden. ");
  m += Say(g,
           "Start cycle at <updowncontrol=udH,xs=40,min=0,max=23,digits=2>:"
           "<updowncontrol=udM,xs=40,min=0,max=59,digits=2> o'clock.\n<yinc=5><hline>",
           "Zyklus beginnt um <updowncontrol=udH,xs=40,min=0,max=23,digits=2>:"
           "<updowncontrol=udM,xs=40,min=0,max=59,digits=2> Uhr.\n<yinc=5><hline>");
  return m;
}

std::string RssPage(bool g) {
  const TickerSettingsRecord& s = TickerSettings;
  std::string m = Say(g, "<b>Settings for RSS-Feeds.</b>\n\n", "<b>Einstellungen für RSS-Feeds.</b>\n\n");
  m += Say(g,
           "<checkbox=cbHeadlinesOnly,Show headlines only> <leftborder=200><x=200>If not set, the description "
           "will be displayed also.\n<leftborder=10>",
           "<checkbox=cbHeadlinesOnly,Nur Überschriften> <leftborder=200><x=200>Sonst wird auch die "
           "Beschreibung angezeigt.\n<leftborder=10>");
  m += Say(g, "Double clicking a headline opens the article.\n\n",
           "Ein Doppelklick auf eine Überschrift öffnet den Artikel.\n\n");
  const int title = s.titleColor < 0 ? s.textColor : s.titleColor;
  m += Say(g, "<checkbox=cbTitle,Show feed title>", "<checkbox=cbTitle,Titel des Feeds zeigen>") +
       format("<x=200><button=btTitleColor,%s,xs=100,bgcolor=0x%06x>\n\n", Say(g, "Color", "Farbe").c_str(),
              title & 0xFFFFFF);
  m += Say(g, "The feed's title is shown ahead of its messages.\n\n",
           "Der Titel des Feeds wird vor seinen Meldungen gezeigt.\n\n");
  m += Say(g,
           "<checkbox=cbMaxNews,Limit news per feed>     Number of news: "
           "<updowncontrol=udMaxNews,xs=60,min=0,max=9999>\n\n",
           "<checkbox=cbMaxNews,Meldungen pro Feed begrenzen>     Anzahl: "
           "<updowncontrol=udMaxNews,xs=60,min=1,max=9999>\n\n");
  m += Say(g, "<hline>\n<checkbox=cbNotifyFirstSource,Notify me about new headlines of the first source>\n\n",
           "<hline>\n<checkbox=cbNotifyFirstSource,Über neue Schlagzeilen der ersten Quelle benachrichtigen>\n\n");
  m += Say(g, "A desktop notification names the headlines that are new since the source was last read.\n",
           "Eine Desktop-Benachrichtigung nennt die Schlagzeilen, die seit dem letzten Lesen der Quelle neu sind.\n");
  return m;
}

std::string MultipleLinesPage(bool g) {
  std::string m = "<ysize=550>";
  m += Say(g, "<b>2nd text line</b>\n\n", "<b>Zweite Textzeile</b>\n\n");
  m += Say(g,
           "The ticker can be started again for a second line. It runs independently and is configured with a "
           "right click on it. A second ticker can start a third one. Only the first ticker is started and "
           "stopped by hand; it starts and stops the others.\n\n",
           "Der Ticker kann für eine zweite Zeile noch einmal gestartet werden. Sie läuft unabhängig und wird mit "
           "einem Rechtsklick auf sie eingestellt. Ein zweiter Ticker kann einen dritten starten. Nur der erste "
           "Ticker wird von Hand gestartet und beendet; er startet und beendet die anderen.\n\n");
  m += Say(g, "<checkbox=cbStart2ndline,Start 2nd line>\n\n\n<image=orv_2ndlines.bmp>\n",
           "<checkbox=cbStart2ndline,Zweite Zeile starten>\n\n\n<image=orv_2ndlines.bmp>\n");
  return m;
}

std::string MonitorPage(bool g) {
  std::string m = Say(g,
                      "On a system with several monitors the news line can run on another monitor. Choose the "
                      "right display so that the output is smooth.\n\n",
                      "Bei mehreren Monitoren kann die Textzeile auf einem anderen Monitor laufen. Wählen Sie den "
                      "richtigen Bildschirm, damit die Ausgabe flüssig ist.\n\n");
  if (kvdd_enumerate() < 2)
    m += Say(g, "It seems that here is only one monitor connected...\n",
             "Es scheint nur ein Monitor angeschlossen zu sein...\n");
  else
    m += Say(g, "Monitors:     <listbox=lbMonitore,xs=300,markedlinex,ys=100>\n\n",
             "Monitore:     <listbox=lbMonitore,xs=300,markedlinex,ys=100>\n\n");
  return m;
}

std::string PerformancePage(bool g) {
  std::string m = "<ysize=500>";
  m += Say(g,
           "How smooth the output is depends on the hardware and the system. There are two redraw methods. The "
           "redraw time is synchronised with the screen refresh and can also be set by hand.\n\n",
           "Wie flüssig die Ausgabe ist, hängt von Hardware und System ab. Es gibt zwei Zeichenmethoden. Der "
           "Zeitpunkt des Zeichnens wird mit dem Bildaufbau synchronisiert und kann auch von Hand gesetzt "
           "werden.\n\n");
  m += Say(g, "<checkbox=cbGDI,GDI-Method>                    <checkbox=cbDirectX,DirectDraw-Method>\n\n\n",
           "<checkbox=cbGDI,GDI-Methode>                    <checkbox=cbDirectX,DirectDraw-Methode>\n\n\n");
  m += Say(g, "<checkbox=cbAutoSync,Synchronize automatically>    \n\n",
           "<checkbox=cbAutoSync,Automatisch synchronisieren>    \n\n");
  m += Say(g, "<slide=slSync,xs=400,showinfo> <yinc=-6>(set sync. time point, try...)",
           "<slide=slSync,xs=400,showinfo> <yinc=-6>(Synchronisationszeitpunkt, ausprobieren...)");
  m += Say(g, "\n\n\n\n<button=btReLoad,Reopen scroller window>", "\n\n\n\n<button=btReLoad,Textzeile neu öffnen>");
  return m;
}

std::string SlideShowPage(bool g) {
  return Say(g,
             "<b>Slide show</b>\n\nIn presentation mode the picture of each message is shown in a second window. "
             "Click the picture to move and resize it.\n",
             "<b>Diaschau</b>\n\nIm Präsentationsmodus wird das Bild jeder Meldung in einem zweiten Fenster "
             "gezeigt. Klicken Sie auf das Bild, um es zu verschieben und seine Größe zu ändern.\n");
}

}  // namespace

std::vector<ExtraExample> FindExtraExamples(const std::string& folder) {
  std::vector<ExtraExample> out;
  for (const std::string& path : kivo::core::list_folder(folder + "/example????.pcx", {})) {
    const std::string name = std::filesystem::path(path).filename().string();
    ExtraExample e;
    e.number = std::atoi(name.c_str() + 7);
    e.file = name;
    int w = 0, h = 0;
    if (kvgetpicturesizes(path.c_str(), &w, &h)) e.height = h;
    out.push_back(e);
  }
  return out;
}

int QuickSetPageHeight(const std::vector<ExtraExample>& extras) {
  int height = kQuickSetBaseHeight;
  for (const ExtraExample& e : extras)
    height += kExtraRowGap + (e.height < 0 ? 0 : std::max(kExtraRowMinPicture, e.height));
  return height;
}

int HighestExtraExample() { return highestExtraExample; }

std::string SettingsPageMarkup(bool german, int page) {
  switch (page) {
    case 1: return SizePositionPage(german);
    case 2: return FontColourPage(german);
    case 3: return SpeedPage(german);
    case 4: return TextSourcePage(german);
    case 5: return LanguagePage(german);
    case 6: return MousePage(german);
    case 10: return DesignLogoPage(german);
    case 11: return DividerPage(german);
    case 12: return StartPage(german);
    case 13: return RssPage(german);
    case 14: return MultipleLinesPage(german);
    case 15: return MonitorPage(german);
    case 16: return PerformancePage(german);
    case kRulesPage: return RulesPageMarkup(german);
    case -1: return SlideShowPage(german);
    default: return QuickSetPage(german);
  }
}
