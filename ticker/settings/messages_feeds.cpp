// The list of sources on the Messages tab: "feeds.txt" in a list box with
// check marks, its context menu, adding files and addresses, the feed
// search, and OPML import and export. Every change is written to the file
// at once; the list box then shows the file again.
#include <string>
#include <vector>

#include "ticker/control/download_cycle.h"
#include "ticker/content/feed_list.h"
#include "ticker/content/feed_opml.h"
#include "ticker/content/feed_probe.h"
#include "ticker/content/text_assembly.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/settings/messages_modes.h"
#include "ticker/settings/settings_text.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/dialogs/dialogs.h"

namespace {

// The entries of the context menu, as FeedMenuText lists them.
enum FeedMenu { kMenuDelete = 1, kMenuUp, kMenuDown, kMenuReadNow, kMenuOpen };

constexpr const char* kOpmlOpenFilter = "open,filter=*.opml;*.xml|OPML files,filter=*.*|All files";
constexpr const char* kOpmlSaveFilter = "save,defaultext=opml,suggestion=feeds.opml,filter=*.opml|OPML files";

// The list box's entries as the feed list holds them.
std::vector<FeedEntry> ListedFeeds(const kvListBox& list) {
  std::vector<FeedEntry> entries;
  for (int i = 0; i < list.count(); ++i) entries.push_back({list.line(i), list.checked(i)});
  return entries;
}

// Shows "feeds.txt" in the list box with entry `mark` selected (none: -1).
void ShowFeeds(kvListBox& list, int mark) {
  list.beginRefill();
  const std::vector<FeedEntry> entries = LoadFeedList();
  for (size_t i = 0; i < entries.size(); ++i) {
    list.addLine("%s", entries[i].text.c_str());
    list.setChecked(int(i), entries[i].active);
  }
  list.endRefill();
  if (mark >= 0 && mark < list.count()) list.setValue(mark);
}

void ReadNow(kvListBox& list, int g) {
  ReadFeedNow(g);
  ShowFeeds(list, g);
  ContentCycle.userAsked = true;
  RestartContentCycle();
}

void AddSource(kvGUIScript& page, const std::string& text) {
  const int added = AddFeedSource(text);
  if (added < 0) return;
  LogLine("add source: %s", text.c_str());
  // A site's page becomes its feed as soon as the look-up answers.
  const std::vector<FeedEntry> entries = LoadFeedList();
  if (added < int(entries.size())) ProbeAddedSources({FeedSource(entries[size_t(added)].text)});
  if (kvListBox* list = PageListBox(page, "lbFeeds")) ShowFeeds(*list, added);
  RestartContentCycle();
}

void ContextMenu(kvListBox& list) {
  const int g = list.getValue();
  if (g < 0) return;
  switch (popupMenu("entries=%s", FeedMenuText(TickerSettings.language))) {
    case kMenuDelete:
      DeleteFeed(g);
      ShowFeeds(list, g < list.count() - 1 ? g : g - 1);
      break;
    case kMenuUp: ShowFeeds(list, MoveFeed(g, -1)); break;
    case kMenuDown: ShowFeeds(list, MoveFeed(g, +1)); break;
    case kMenuReadNow: ReadNow(list, g); break;
    case kMenuOpen: kvopenurl(FeedSource(list.line(g)).c_str()); break;
    default: break;
  }
}

void Search(kvGUIScript& page) {
  std::string words;
  page.getText("liSearch", words);
  words = Trimmed(words);
  if (words.empty()) return;
  const std::string address = FeedSearchAddress(words, TickerSettings.language);
  LogLine("search: %s", address.c_str());
  kvopenurl(address.c_str());
}

void ImportFeeds(kvGUIScript& page) {
  std::string file;
  if (!chooseFile(file, "%s", kOpmlOpenFilter)) return;
  const OpmlImportResult r = ImportOpml(file);
  const bool g = GermanTexts();
  if (!r.ok) {
    LogLine("OPML import failed: %s", r.error.c_str());
    infoBox("%s", (Say(g, "The OPML file could not be imported: ", "Die OPML-Datei ließ sich nicht importieren: ") +
                   r.error)
                      .c_str());
    return;
  }
  LogLine("OPML import: %s, %d added, %d ignored", file.c_str(), r.added, r.ignored);
  ProbeAddedSources(r.sources);
  if (kvListBox* list = PageListBox(page, "lbFeeds")) ShowFeeds(*list, list->getValue());
  const std::string added = std::to_string(r.added), ignored = std::to_string(r.ignored);
  infoBox("%s", (added + Say(g, " feeds added, ", " Feeds hinzugefügt, ") + ignored +
                 Say(g, " left out.", " ausgelassen."))
                    .c_str());
  if (r.added > 0) RestartContentCycle();
}

void ExportFeeds() {
  std::string file, error;
  if (!chooseFile(file, "%s", kOpmlSaveFilter)) return;
  if (ExportOpml(file, error)) {
    LogLine("OPML export: %s", file.c_str());
    return;
  }
  LogLine("OPML export failed: %s", error.c_str());
  infoBox("%s", (Say(GermanTexts(), "The OPML file could not be written: ",
                     "Die OPML-Datei ließ sich nicht schreiben: ") +
                 error)
                    .c_str());
}

}  // namespace

std::string FeedsPage(bool g) {
  std::string s = PageHead(Say(
      g,
      "The line shows one source after the other: RSS and Atom feeds, web pages and text files may be mixed. Only "
      "sources with a check mark are read. A double click reads a source now; the right mouse button on a source "
      "opens a menu to delete, move, read or open it.",
      "Die Zeile zeigt eine Quelle nach der anderen: RSS- und Atom-Feeds, Webseiten und Textdateien dürfen "
      "gemischt werden. Nur Quellen mit Haken werden gelesen. Ein Doppelklick liest eine Quelle sofort; die rechte "
      "Maustaste auf einer Quelle öffnet ein Menü zum Löschen, Verschieben, Lesen oder "
      "Öffnen."));
  s += g ? "<ysize=700>" : "<ysize=750>";
  s += "<listbox=lbFeeds,xs=700,ys=180,markedlines,choosebox>\n";
  s += "<yinc=6>";
  s += Say(g,
           "Add source:   <button=btInsertFile,Choose file,xs=200>   <button=btInsertURL,Past URL from clipboard,xs=200>",
           "Quelle hinzufügen:   <button=btInsertFile,Datei wählen,xs=200>   "
           "<button=btInsertURL,URL aus Zwischenablage,xs=200>");
  s += kAfterControls;
  s += Say(g, "A local file may also be added with drag&drop.\n\n",
           "Eine Datei kann auch mit der Maus auf dieses Fenster gezogen werden.\n\n");
  s += Say(g,
           "Feeds of other programs:   <button=btImportOpml,Import OPML...,xs=160>   "
           "<button=btExportOpml,Export OPML...,xs=160>",
           "Feeds anderer Programme:   <button=btImportOpml,OPML importieren...,xs=160>   "
           "<button=btExportOpml,OPML exportieren...,xs=160>");
  s += kAfterControls;
  s += "<hline><yinc=6>";
  s += Say(g, "Find feeds about: ", "Feeds suchen zu: ");
  s += "<lineinput=liSearch,xs=200,nofocusswitchwithenter> <yinc=-2>";
  s += Say(g, "<button=btSearch,Search RSS Feeds>", "<button=btSearch,RSS-Feeds suchen>");
  s += kAfterControls;
  s += Say(g,
           "The search opens in the web browser; copy the address of a feed you like and add it with \"Past URL from "
           "clipboard\".\n",
           "Die Suche öffnet sich im Webbrowser; kopieren Sie die Adresse eines passenden Feeds und fügen "
           "Sie sie mit \"URL aus Zwischenablage\" hinzu.\n");
  return s;
}

void FeedsAfterLayout(kvGUIScript& page) {
  if (kvListBox* list = PageListBox(page, "lbFeeds")) ShowFeeds(*list, TextAssembly.shownPosition - 1);
}

bool FeedsEvent(kvGUIScript& page, int code) {
  kvListBox* list = PageListBox(page, "lbFeeds");
  std::string file;
  if (list && code == list->codes[15]) {
    SaveFeedList(ListedFeeds(*list));
  } else if (list && code == list->codes[0]) {
    if (list->getValue() >= 0) ReadNow(*list, list->getValue());
  } else if (list && code == list->codes[5]) {
    ContextMenu(*list);
  } else if (page.isControlEvent(code, "btInsertFile")) {
    if (chooseFile(file, "%s", kFeedFileFilter) && kvfile_exists(file.c_str())) AddSource(page, file);
  } else if (page.isControlEvent(code, "btInsertURL")) {
    AddSource(page, ClipboardText());
  } else if (DroppedFile(code, file)) {
    if (kvfile_exists(file.c_str())) AddSource(page, file);
  } else if (page.isControlEvent(code, "btSearch") || page.isControlEvent(code, "liSearch")) {
    // Enter in the field fires its own code (the window's Enter code, which
    // comes too, is left alone, so that one key opens one search).
    Search(page);
  } else if (page.isControlEvent(code, "btImportOpml")) {
    ImportFeeds(page);
  } else if (page.isControlEvent(code, "btExportOpml")) {
    ExportFeeds();
  } else {
    return false;
  }
  return true;
}

void ServeFeedTitles(kvGUIScript& page) {
  if (!FeedList.titlesChanged && !FeedList.listChanged) return;
  FeedList.titlesChanged = false;
  FeedList.listChanged = false;
  kvListBox* list = PageListBox(page, "lbFeeds");
  if (!list) return;
  // The file, not the list box: every change of the page is in the file
  // already, and a page that became its feed is only there.
  SaveFeedList(LoadFeedList());
  ShowFeeds(*list, list->getValue());
}
