// Direct input on the Messages tab: the editor holding "msg.txt", its
// update, load and save buttons, and the tools that insert colour and
// picture tags at the cursor.
#include <string>

#include "ticker/content/custom_messages.h"
#include "ticker/control/download_cycle.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/write_failure.h"
#include "ticker/settings/messages_modes.h"
#include "ticker/settings/settings_text.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/text/text.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/dialogs/dialogs.h"

namespace {

// A start colour the colour dialog shows without this bit and gives back
// unchanged on cancel, so that a cancel is told apart from a chosen colour.
constexpr int kCancelMark = 0x1000000;

void LoadEditor(kvRTFEdit& ed, const std::string& file) {
  ed.clearText();
  ed.loadFile(file.c_str());
  ed.setFont(kEditorFace, kEditorPoints);
  ed.setChanged(false);
}

// The editor's text into "msg.txt" (UTF-8, as the content cycle reads it).
bool SaveMessages(kvGUIScript& page) {
  const std::string file = InAppData(kCustomMessagesFile);
  if (kvfile_writetext(FileText(EditorText(page)), file.c_str())) return true;
  ShowWriteFailure(file);
  return false;
}

void Insert(kvGUIScript& page, const std::string& text) {
  kvRTFEdit* ed = PageEditor(page);
  if (!ed) return;
  ed->insertText(text.c_str());
  ed->focus();
}

void UpdateNow(kvGUIScript& page) {
  SaveMessages(page);
  RestartContentCycle();
  page.focus("ed");
}

void LoadFromFile(kvGUIScript& page) {
  std::string file;
  if (!chooseFile(file, "open,defaultext=txt,filter=*.txt|Text files,filter=*.*")) return;
  kvRTFEdit* ed = PageEditor(page);
  if (!ed) return;
  LoadEditor(*ed, file);
  UpdateNow(page);
}

void SaveAs(kvGUIScript& page) {
  std::string file;
  if (!chooseFile(file, "save,defaultext=txt,filter=*.txt|Text files")) return;
  if (kvfile_writetext(FileText(EditorText(page)), file.c_str())) return;
  const bool g = GermanTexts();
  infoBox("%s", (Say(g, "Could not write ", "Konnte nicht schreiben: ") + file).c_str());
}

}  // namespace

int DirectInputEditorHeight(int windowHeight) { return windowHeight >= 670 ? windowHeight - 500 : 170; }

std::string DirectInputPage(bool g, int windowHeight) {
  std::string s = PageHead(
      Say(g,
          "Your messages or <b>RSS-Feeds</b> in a soft scrolling ticker tape. Freely configurable. Desktop can be "
          "resized. \n\nVabrel also works together with full screen applications.\n\n"
          "Text may be colored and with images. A permanent image (i.e. company logo) can be displayed. The message "
          "divider is configurable and may also be an image.",
          "Ihre Meldungen oder <b>RSS-Feeds</b> als weich laufendes Laufband. Frei einstellbar. Der Desktop kann "
          "verkleinert werden. \n\nVabrel arbeitet auch mit Vollbildanwendungen zusammen.\n\n"
          "Text kann farbig sein und Bilder enthalten. Ein dauerhaftes Bild (z.B. ein Firmenlogo) kann angezeigt "
          "werden. Das Trennzeichen zwischen den Meldungen ist einstellbar und kann auch ein Bild sein."));
  s += "<ysize=650>";
  s += "<rtfeditor=ed,xs=710,ys=" + std::to_string(DirectInputEditorHeight(windowHeight)) + ">\n";
  s += Say(g,
           "<button=btUpdate,Update now!,xs=180,bgcolor=00c000>   <button=btLoad,Load from file,xs=180>   "
           "<button=btSave,Save as...,xs=180>\n",
           "<button=btUpdate,Jetzt aktualisieren,xs=180,bgcolor=00c000>   <button=btLoad,Aus Datei laden,xs=180>   "
           "<button=btSave,Speichern unter...,xs=180>\n");
  s += Say(g,
           "\nColors are definded wirth <char=<>color=#RRGGBB<char=>>...<char=<>/color<char=>>, images inserted "
           "with <char=<>img src=\"filename\"<char=>> according to HTML standard. \n"
           "\nWith the following tools the tags can easily be set: \n\n"
           "<button=btColor,Color>   <button=btColorStd,Standard color>   <button=btImage,Image from file>   "
           "<button=btImageLink,Image-URL from clipboard>\n",
           "\nFarben werden mit <char=<>color=#RRGGBB<char=>>...<char=<>/color<char=>> gesetzt, Bilder mit "
           "<char=<>img src=\"Dateiname\"<char=>> eingefügt, wie in HTML. \n"
           "\nMit diesen Werkzeugen lassen sich die Tags einfach setzen: \n\n"
           "<button=btColor,Farbe>   <button=btColorStd,Standardfarbe>   <button=btImage,Bild aus Datei>   "
           "<button=btImageLink,Bild-URL aus Zwischenablage>\n");
  return s;
}

void DirectInputAfterLayout(kvGUIScript& page) {
  if (kvRTFEdit* ed = PageEditor(page)) LoadEditor(*ed, InAppData(kCustomMessagesFile));
}

bool DirectInputEvent(kvGUIScript& page, int code) {
  if (page.isControlEvent(code, "btColorStd")) {
    Insert(page, "</color>");
  } else if (page.isControlEvent(code, "btColor")) {
    const int colour = chooseColour(TickerSettings.textColor | kCancelMark, "Choose Color");
    // Black is no colour of its own: the text colour stays.
    if (colour > 0 && colour < kCancelMark) Insert(page, kivo::core::format("<color=%06X>", colour));
  } else if (page.isControlEvent(code, "btImage")) {
    std::string file;
    if (chooseFile(file, "open,filter=*.bmp;*.jpg;*.gif;*.png|Images,filter=*.*|*.*"))
      Insert(page, "<img src=\"" + file + "\">");
  } else if (page.isControlEvent(code, "btImageLink")) {
    const std::string address = ClipboardText();
    if (!address.empty()) Insert(page, "<img src=\"" + address + "\">");
  } else if (page.isControlEvent(code, "btUpdate")) {
    UpdateNow(page);
  } else if (page.isControlEvent(code, "btLoad")) {
    LoadFromFile(page);
  } else if (page.isControlEvent(code, "btSave")) {
    SaveAs(page);
  } else {
    return false;
  }
  return true;
}
