// Presentation mode on the Messages tab: one image text at a time, its text
// in the editor beside the thumbnail of its picture, the buttons that walk,
// add, delete and move records, the picture from a file, an address or a
// drop, and the export as a web page.
#include <algorithm>
#include <string>

#include "ticker/content/image_loader.h"
#include "ticker/control/image_texts.h"
#include "ticker/control/presentation_export.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/display/slide_show.h"
#include "ticker/control/line_effects.h"
#include "ticker/settings/messages_modes.h"
#include "ticker/settings/settings_text.h"
#include "ticker/settings/settings_window.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/services/services.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/dialogs/dialogs.h"

namespace {

// The thumbnail is centred in this box at the left of the editor.
constexpr int kThumbX = 10, kThumbWidth = 380, kThumbHeight = 140;

const ImageTextRecord* CurrentRecord() {
  if (ImageTexts.current < 0 || ImageTexts.current >= ImageTexts.count) return nullptr;
  if (size_t(ImageTexts.current) >= ImageTexts.records.size()) return nullptr;
  return &ImageTexts.records[size_t(ImageTexts.current)];
}

void DrawThumbnail(kvGUIScript& page) {
  const int y = page.getValue("yImg");
  if (!SettingsWindow.window || y <= 0) return;
  kvWindow& win = *SettingsWindow.window;
  win.fillrect(kThumbX, y, kThumbWidth, kThumbHeight, 0xFFFFFF);
  const ImageTextRecord* r = CurrentRecord();
  const kvImage* thumb = r ? ImageThumbnail(r->imageIndex) : nullptr;
  if (!thumb) return;
  // The thumbnail is kept in the screen's format, which the page may not
  // take: a true-colour copy merges into any page.
  kvpxmap copy;
  kvpxmap_init(&copy);
  if (kvpxmap_duplicate(&copy, thumb, 0, 0, std::min(thumb->width(), kThumbWidth),
                        std::min(thumb->height(), kThumbHeight)) &&
      kvpxmap_convert2truecolor(&copy, -1))
    win.pixmap(kThumbX + (kThumbWidth - copy.width) / 2, y + (kThumbHeight - copy.height) / 2, &copy);
  kvpxmap_free(&copy);
  win.updateArea(kThumbX, y, kThumbWidth, kThumbHeight);
}

// The picture of the current record, or the reason it was refused.
void ChoosePicture(kvGUIScript& page, const std::string& picture, PictureOrigin origin) {
  if (picture.empty()) return;
  if (ChooseImageTextPicture(FileText(EditorText(page)), picture, origin)) {
    RebuildMessagesTab(false, true);
    return;
  }
  LogLine("picture refused: %s", picture.c_str());
}

// "diabg.bmp" in the settings folder, made when missing, shown in the
// desktop's file manager so that it can be replaced; the slide show reads
// it again when it opens next.
void ShowBackgroundFile(const std::string& editorText) {
  UpdateImageTexts(editorText);
  CreateSlideBackground();
  CloseSlideWindow();
  LogLine("show %s in %s", kSlideBackgroundFile, AppData().c_str());
  kvshellrun(AppData().c_str());
}

void Export(kvGUIScript& page) {
  if (ExportPresentation(FileText(EditorText(page)))) return;
  infoBox("%s", Say(GermanTexts(), "The presentation could not be written.",
                    "Die Präsentation ließ sich nicht schreiben.")
                    .c_str());
}

}  // namespace

std::string PresentationPage(bool g) {
  std::string s = PageHead(Say(
      g,
      "Presentation mode: every message has a picture. The picture of the message on the line is shown large in a "
      "second window, as a slide show, while its text runs below.",
      "Präsentationsmodus: jede Meldung hat ein Bild. Das Bild der Meldung auf der Zeile wird groß in "
      "einem zweiten Fenster gezeigt, als Diaschau, während ihr Text darunter läuft."));
  s += g ? "<ysize=680>" : "<ysize=650>";
  s += Say(g, "The background of the slide show is the picture \"diabg.bmp\" in the settings folder.\n<yinc=4>",
           "Der Hintergrund der Diaschau ist das Bild \"diabg.bmp\" im Einstellungsordner.\n<yinc=4>");
  s += Say(g, "<button=btEditBG,Edit background>   <button=btShowBG,Show background file>",
           "<button=btEditBG,Hintergrund bearbeiten>   <button=btShowBG,Hintergrunddatei zeigen>");
  s += kAfterControls;
  s += "<hline><yinc=4>";
  const std::string number = std::to_string(ImageTexts.current + 1);
  s += "<button=btPrev,left,arrow,xs=40>     " + Say(g, "Message no. ", "Meldung Nr. ") + number +
       "     <button=btNext,right,arrow,xs=40>\n\n";
  s += "<save=yImg><x=400><rtfeditor=ed,xs=300,ys=140,wordbreak>\n\n";
  s += Say(g, "<button=btInsertFile,Choose image file,xs=150>      <button=btInsertURL,Paste image URL,xs=150>",
           "<button=btInsertFile,Bilddatei wählen,xs=150>      <button=btInsertURL,Bild-URL einfügen,xs=150>");
  s += kAfterControls;
  s += Say(g, "A picture may also be dropped on this window.\n\n",
           "Ein Bild kann auch auf dieses Fenster gezogen werden.\n\n");
  s += Say(g,
           "<button=btDel,Delete message,xs=150>   <button=btAdd,Insert message,xs=150>   "
           "<button=btMinus,- Move message ahead,xs=180>   <button=btPlus,+ Move message behind,xs=180>",
           "<button=btDel,Meldung löschen,xs=150>   <button=btAdd,Meldung einfügen,xs=150>   "
           "<button=btMinus,- Meldung nach vorn,xs=180>   <button=btPlus,+ Meldung nach hinten,xs=180>");
  s += kAfterControls;
  s += "<yinc=6>";
  s += Say(g, "<button=btUpdate,Update now!,xs=150,bgcolor=00c000>   <link=btPDF,Show presentation as HTML>\n",
           "<button=btUpdate,Jetzt aktualisieren,xs=150,bgcolor=00c000>   "
           "<link=btPDF,Präsentation als HTML zeigen>\n");
  return s;
}

void PresentationAfterLayout(kvGUIScript& page) {
  if (kvRTFEdit* ed = PageEditor(page)) {
    const ImageTextRecord* r = CurrentRecord();
    ed->setText(r ? ControlText(r->text).c_str() : "");
    ed->setFont(kEditorFace, kEditorPoints);
    ed->setChanged(false);
  }
  DrawThumbnail(page);
  // The slide would cover this window on the line's own display; the main
  // loop opens it again once the window is closed.
  if (SlideShow.open && LineOnPrimaryDisplay()) CloseSlideWindow();
}

bool PresentationEvent(kvGUIScript& page, int code) {
  const std::string text = FileText(EditorText(page));
  std::string file;
  bool rebuild = false;
  if (page.isControlEvent(code, "btPrev")) {
    rebuild = PreviousImageText(text);
  } else if (page.isControlEvent(code, "btNext")) {
    rebuild = NextImageText(text);
  } else if (page.isControlEvent(code, "btAdd")) {
    rebuild = AddImageText(text);
  } else if (page.isControlEvent(code, "btDel")) {
    rebuild = DeleteImageText(text);
  } else if (page.isControlEvent(code, "btMinus")) {
    rebuild = MoveImageTextToFront(text);
  } else if (page.isControlEvent(code, "btPlus")) {
    rebuild = MoveImageTextToBack(text);
  } else if (page.isControlEvent(code, "btUpdate")) {
    UpdateImageTexts(text);
    page.focus("ed");
  } else if (page.isControlEvent(code, "btInsertFile")) {
    if (chooseFile(file, "%s", kImageTextPictureFilter)) ChoosePicture(page, file, PictureOrigin::fileDialog);
  } else if (page.isControlEvent(code, "btInsertURL")) {
    ChoosePicture(page, ClipboardText(), PictureOrigin::clipboard);
  } else if (DroppedFile(code, file)) {
    ChoosePicture(page, file, PictureOrigin::dropped);
  } else if (page.isControlEvent(code, "btPDF")) {
    Export(page);
  } else if (page.isControlEvent(code, "btEditBG")) {
    EditPresentationBackground(text);  // ends the ticker: the picture is read at the next start
  } else if (page.isControlEvent(code, "btShowBG")) {
    ShowBackgroundFile(text);
  } else {
    return false;
  }
  if (rebuild) RebuildMessagesTab(false, true);
  return true;
}
