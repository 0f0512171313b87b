// The single-source pages of the Messages tab: a file (local or an address)
// and a webfile, each shown as a link the user can open.
#include <string>

#include "ticker/control/download_cycle.h"
#include "ticker/content/feed_list.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/settings/messages_modes.h"
#include "ticker/settings/settings_text.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"
#include "toolkit/widgets/dialogs/dialogs.h"

namespace {

// A source longer than a settings cell would be cut into another path:
// it is refused with a message instead.
bool FitsSettings(const std::string& source) {
  if (source.size() <= size_t(kSettingsTextMax)) return true;
  infoBox("%s", Say(GermanTexts(), "This name is too long: at most 250 characters are kept.",
                    "Dieser Name ist zu lang: höchstens 250 Zeichen werden gespeichert.")
                    .c_str());
  return false;
}

void UseSource(const std::string& source) {
  if (source.empty() || !FitsSettings(source)) return;
  TickerSettings.remoteOn = 1;
  TickerSettings.remotePath = source;
  LogLine("text file: %s", source.c_str());
  RestartContentCycle();
  RebuildMessagesTab(false, false);
}

}  // namespace

std::string FileSourcePage(bool g) {
  std::string s = PageHead(Say(
      g,
      "The line shows the messages of a file: a text, HTML or XML file or an RSS feed, on this computer, in the "
      "network or on the internet. The file is read again at every update; colors and images are written as in "
      "direct input.",
      "Die Zeile zeigt die Meldungen einer Datei: eine Text-, HTML- oder XML-Datei oder einen RSS-Feed, auf diesem "
      "Rechner, im Netzwerk oder im Internet. Die Datei wird bei jeder Aktualisierung neu gelesen; Farben und Bilder "
      "werden wie bei der Direkteingabe geschrieben."));
  s += Say(g, "\nFile: ", "\nDatei: ");
  const std::string& path = TickerSettings.remotePath;
  if (path.empty())
    s += Say(g, "(none chosen)", "(keine gewählt)");
  else
    s += "<link=liURL," + TagItem(path) + ">";
  s += "\n\n";
  s += Say(g, "<button=btInsertFile,Choose file,xs=200>   <button=btInsertURL,Past URL from clipboard,xs=200>",
           "<button=btInsertFile,Datei wählen,xs=200>   <button=btInsertURL,URL aus Zwischenablage,xs=200>");
  s += kAfterControls;
  s += Say(g, "A local file may also be set with drag&drop.\n",
           "Eine Datei kann auch mit der Maus auf dieses Fenster gezogen werden.\n");
  return s;
}

std::string WebfilePage(bool g) {
  std::string s = PageHead(Say(
      g,
      "The line shows a webfile: a text file kept on a web server, which you can change from anywhere. The ticker "
      "fetches it again at every update. The server is the first line of the file \"webfilehost.txt\" in the "
      "settings folder.",
      "Die Zeile zeigt ein Webfile: eine Textdatei auf einem Webserver, die Sie von überall ändern können. Der "
      "Ticker holt sie bei jeder Aktualisierung neu. Der Server ist die erste Zeile der Datei \"webfilehost.txt\" "
      "im Einstellungsordner."));
  s += Say(g, "\nAddress: ", "\nAdresse: ");
  const std::string& name = TickerSettings.webfileName;
  if (name.empty())
    s += Say(g, "(enter the name below)", "(Namen unten eingeben)");
  else
    s += "<link=liWebfile," + TagItem(WebfileAddress(name)) + ">";
  s += "\n\n";
  s += Say(g, "Username of the webfile: <lineinput=liName,xs=200>   <button=btOK,Apply changes,xs=200>\n\n\n",
           "Name des Webfiles: <lineinput=liName,xs=200>   <button=btOK,Änderungen übernehmen,xs=200>\n\n\n");
  return s;
}

bool FileSourceEvent(kvGUIScript& page, int code) {
  std::string file;
  if (page.isControlEvent(code, "liURL")) {
    kvopenurl(TickerSettings.remotePath.c_str());
  } else if (page.isControlEvent(code, "btInsertFile")) {
    if (chooseFile(file, "%s", kFeedFileFilter) && kvfile_exists(file.c_str())) UseSource(file);
  } else if (page.isControlEvent(code, "btInsertURL")) {
    UseSource(ClipboardText());
  } else if (DroppedFile(code, file)) {
    if (kvfile_exists(file.c_str())) UseSource(file);
  } else {
    return false;
  }
  return true;
}

void WebfileAfterLayout(kvGUIScript& page) { page.setText("liName", TickerSettings.webfileName.c_str()); }

bool WebfileEvent(kvGUIScript& page, int code) {
  if (page.isControlEvent(code, "liWebfile")) {
    kvopenurl(WebfileAddress(TickerSettings.webfileName).c_str());
  } else if (page.isControlEvent(code, "btOK")) {
    std::string name;
    page.getText("liName", name);
    name = Trimmed(name);
    if (!FitsSettings(name)) return true;
    TickerSettings.webfileName = name;
    RestartContentCycle();
    RebuildMessagesTab(false, false);  // the link shows the new address
  } else {
    return false;
  }
  return true;
}
