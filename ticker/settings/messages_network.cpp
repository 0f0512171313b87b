// Network messaging on the Messages tab: the shared folder, the ticker's
// name and groups, a new message with its expiry and receivers, and the
// messages on the board with their deletion; the lists follow the board's
// polls once a second.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/network/message_board.h"
#include "ticker/network/network_board.h"
#include "ticker/network/network_folder.h"
#include "ticker/network/presence.h"
#include "ticker/network/receivers.h"
#include "ticker/core/state.h"
#include "ticker/settings/messages_modes.h"
#include "ticker/settings/settings_text.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/dialogs/dialogs.h"

namespace {

// The receiver column beside the new message's editor: "Send to:", the
// three choices and the list.
constexpr int kReceiverColumnHeight = 140;

// Ticking the expiry box gives a message this many minutes.
constexpr int kDefaultExpiryMinutes = 5;
constexpr int kMaxExpiryMinutes = 999;
const char* const kGroupBoxes[kGroupCount] = {"cbGrp1", "cbGrp2", "cbGrp3", "cbGrp4", "cbGrp5"};
const char* const kReceiverBoxes[] = {"cbAlle", "cbAusgewaehlt", "cbGruppen"};

void ShowMessages(kvGUIScript& page) {
  kvListBox* list = PageListBox(page, "lbNachrichten");
  if (!list) return;
  list->beginRefill();
  for (const std::string& entry : FillMessageList()) list->addLine("%s", ControlText(entry).c_str());
  list->endRefill();
}

std::vector<ReceiverEntry> ListedReceivers(const kvListBox& list) {
  std::vector<ReceiverEntry> entries;
  for (int i = 0; i < list.count(); ++i) entries.push_back({list.line(i), list.checked(i)});
  return entries;
}

void ShowReceivers(kvListBox& list, const std::vector<ReceiverEntry>& entries) {
  list.beginRefill();
  for (size_t i = 0; i < entries.size(); ++i) {
    list.addLine("%s", entries[i].name.c_str());
    list.setChecked(int(i), entries[i].checked);
  }
  list.endRefill();
}

// The receivers of a new poll keep the check marks the user sees now, by
// name: a ticker that came or went never moves a mark to another one.
void RefreshUsers(kvListBox& list) {
  const std::vector<ReceiverEntry> shown = ListedReceivers(list);
  std::set<std::string> checked;
  for (const ReceiverEntry& e : shown)
    if (e.checked) checked.insert(e.name);
  std::vector<ReceiverEntry> entries = FillReceiverList();
  if (!shown.empty())
    for (ReceiverEntry& e : entries) e.checked = checked.count(e.name) > 0;
  ShowReceivers(list, entries);
}

void RememberReceivers(kvGUIScript& page) {
  if (const kvListBox* list = PageListBox(page, "lbEmpf")) SaveReceiverChoice(ListedReceivers(*list));
}

void Send(kvGUIScript& page) {
  RememberReceivers(page);
  if (TickerSettings.messageExpiry != 0)
    TickerSettings.messageExpiry = std::clamp(page.getValue("udVerfallszeit"), 1, kMaxExpiryMinutes);
  const std::string text = Trimmed(OneLineText(EditorText(page)));
  const bool g = GermanTexts();
  if (text.empty()) {
    infoBox("%s", Say(g, "No message entered.", "Keine Nachricht eingegeben, also auch keine gesendet!").c_str());
    return;
  }
  // The send goes to the board's share thread; a send that fails comes back
  // into the editor (ServeNetworkBoard) with a status-line message.
  PostNetworkMessage(FileText(text));
  if (kvRTFEdit* ed = PageEditor(page)) ed->clearText();
  page.focus("ed");
}

void DeleteMarked(kvGUIScript& page) {
  const int i = page.getValue("lbNachrichten");
  if (i < 0 || !PostMessageDeletion(i)) return;
  page.clearText("lbNachrichten");  // filled again by the poll the deletion asked for
}

void ChangeName() {
  PostPresenceRemoval();
  std::string name = TickerSettings.tickerName;
  if (askText(name, "%s", Say(GermanTexts(), "Enter the name for this ticker:", "Name für diesen Ticker eingeben:").c_str())) {
    name = Trimmed(name);
    ClipSettingsText(name);
    if (name.empty())
      TickerSettings.nameAndGroups = 0;
    else
      TickerSettings.tickerName = name;
    LogLine("ticker name: %s", TickerSettings.tickerName.c_str());
  }
  // The presence file is written anew and the users polled at the next second.
  NetworkBoard.usersNow = true;
  RebuildMessagesTab(true, true);
}

void ChooseFolder() {
  std::string folder = NetworkFolder();
  const bool g = GermanTexts();
  if (!chooseFolder(folder, Say(g, "Shared network folder", "Gemeinsamer Netzwerkordner").c_str())) return;
  if (folder.size() > size_t(kSettingsTextMax)) {
    infoBox("%s", Say(g, "This folder's name is too long: at most 250 characters are kept.",
                      "Der Name dieses Ordners ist zu lang: höchstens 250 Zeichen werden gespeichert.")
                      .c_str());
    return;
  }
  TickerSettings.networkFolder = folder;
  LogLine("network folder: %s", folder.c_str());
  // A new folder: its messages, its tickers and its group names.
  NetworkBoard.pollNow = NetworkBoard.usersNow = NetworkBoard.groupNamesPending = true;
  RebuildMessagesTab(true, true);
}

void SetAllReceivers(kvGUIScript& page, bool on) {
  kvListBox* list = PageListBox(page, "lbEmpf");
  if (!list) return;
  for (int i = 0; i < list->count(); ++i) list->setChecked(i, on);
  list->draw();
}

// The five group check boxes with the group names.
std::string GroupBoxes() {
  std::string s;
  for (int i = 0; i < kGroupCount; ++i)
    s += "<checkbox=cbGrp" + std::to_string(i + 1) + "," + TagItem(GroupName(i + 1)) + ">  ";
  return s;
}

}  // namespace

std::string NetworkPage(bool g) {
  const TickerSettingsRecord& t = TickerSettings;
  const bool names = t.nameAndGroups != 0;
  std::string s = "<ysize=700>";
  s += Say(g, "<b>Network messaging</b>\n", "<b>Netzwerk-Meldungen</b>\n");
  s += Say(g,
           "Tickers on several computers share one folder: a message typed here is shown by every ticker that reads "
           "the folder, until it expires or is deleted.\n\n",
           "Ticker auf mehreren Rechnern teilen sich einen Ordner: eine hier eingegebene Meldung zeigt jeder Ticker, "
           "der den Ordner liest, bis sie abläuft oder gelöscht wird.\n\n");
  // A ticker in slave mode keeps nothing it is told, so it offers no basic settings.
  if (!TickerState.main.slaveMode) {
    s += Say(g, "<b>Basic settings</b>\n", "<b>Grundeinstellungen</b>\n");
    // The folder on a line of its own: a long path never runs into the button.
    s += Say(g, "Shared network folder: ", "Gemeinsamer Netzwerkordner: ");
    s += Say(g, "<x=600><button=btVZ,choose,xs=100>", "<x=600><button=btVZ,wählen,xs=100>");
    s += "\n<yinc=4><b>" + PageText(NetworkFolder()) + "</b>\n\n";
    s += Say(g,
             "Every ticker may have a name and belong to groups; messages can then go to chosen tickers or groups.\n"
             "\n<checkbox=cbName,Set name and groups>   ",
             "Jeder Ticker kann einen Namen haben und zu Gruppen gehören; Meldungen können dann an "
             "gewählte Ticker oder Gruppen gehen.\n\n<checkbox=cbName,Name und Gruppen setzen>   ");
    if (names) {
      s += Say(g, "Name: ", "Name: ") + "<b>" + PageText(t.tickerName) + "</b>   ";
      s += Say(g, "<button=btNameAendern,change,xs=100>", "<button=btNameAendern,ändern,xs=100>");
      s += kAfterControls;
      s += Say(g, "Group(s):     ", "Gruppe(n):     ") + GroupBoxes();
    }
    s += kAfterControls;
  }
  s += "<hline>";
  s += Say(g, "<b>New message</b>\n<yinc=4>", "<b>Neue Meldung</b>\n<yinc=4>");
  // The editor and its expiry on the left, the receivers on the right.
  s += "<save=yNew><rtfeditor=ed,xs=330,ys=70><yinc=8>";
  s += Say(g, "<checkbox=cbVerfallszeit,Expires after> ", "<checkbox=cbVerfallszeit,Läuft ab nach> ");
  s += Say(g, "<updowncontrol=udVerfallszeit,xs=40,min=1,max=999> minutes.",
           "<updowncontrol=udVerfallszeit,xs=40,min=1,max=999> Minuten.");
  s += kAfterControls;
  if (names) {
    s += "<restore=yNew><leftborder=360>";
    s += Say(g, "Send to:\n<yinc=4>", "Senden an:\n<yinc=4>");
    s += Say(g, "<checkbox=cbAlle,All>   <checkbox=cbAusgewaehlt,Receivers>   <checkbox=cbGruppen,Groups>",
             "<checkbox=cbAlle,Alle>   <checkbox=cbAusgewaehlt,Empfänger>   <checkbox=cbGruppen,Gruppen>");
    s += kAfterControls;
    if (t.receiverMode == 1) {
      s += "<save=y2><listbox=lbEmpf,xs=200,ys=80,markedlines,choosebox>";
      s += "<restore=y2><x=570>" + Say(g, "<link=liAlleEmpfaenger,All>", "<link=liAlleEmpfaenger,Alle>") +
           "\n<x=570>" + Say(g, "<link=liKeineEmpfaenger,None>", "<link=liKeineEmpfaenger,Keine>");
    } else if (t.receiverMode == 2) {
      s += "<listbox=lbEmpf,xs=200,ys=80,markedlines,choosebox>";
    }
    // Below the receivers, the taller of the two columns.
    s += "<leftborder=10><restore=yNew><yinc=" + std::to_string(kReceiverColumnHeight) + ">";
  }
  s += Say(g, "<button=btSenden,Send message now,xs=330,bgcolor=c0ffc0>",
           "<button=btSenden,Meldung jetzt senden,xs=330,bgcolor=c0ffc0>");
  s += kAfterControls;
  s += "<hline>";
  s += Say(g, "<b>Current news</b>\n<yinc=4>", "<b>Aktuelle Meldungen</b>\n<yinc=4>");
  s += "<save=y3><listbox=lbNachrichten,xs=400,ys=150,markedlines><save=y4><restore=y3><leftborder=450>";
  s += Say(g, "<button=btDelNachricht,Delete marked message,xs=250>",
           "<button=btDelNachricht,Markierte Meldung löschen,xs=250>");
  s += kAfterControls;
  s += Say(g, "(or doubleclick an entry)\n", "(oder Doppelklick auf einen Eintrag)\n");
  s += "<leftborder=10><restore=y4>\n";
  return s;
}

void NetworkAfterLayout(kvGUIScript& page) {
  const TickerSettingsRecord& t = TickerSettings;
  page.setValue("cbName", t.nameAndGroups);
  for (int i = 0; i < kGroupCount; ++i) page.setValue(kGroupBoxes[i], (t.groupFlags >> i) & 1);
  for (int i = 0; i < 3; ++i) page.setValue(kReceiverBoxes[i], t.receiverMode == i);
  page.setValue("cbVerfallszeit", t.messageExpiry != 0);
  page.setValue("udVerfallszeit", t.messageExpiry != 0 ? t.messageExpiry : kDefaultExpiryMinutes);
  if (t.messageExpiry == 0) page.disable("udVerfallszeit");
  ShowMessages(page);
  page.focus("ed");
  if (kvListBox* list = PageListBox(page, "lbEmpf")) ShowReceivers(*list, FillReceiverList());
}

bool NetworkEvent(kvGUIScript& page, int code) {
  kvListBox* messages = PageListBox(page, "lbNachrichten");
  if ((messages && code == messages->codes[0]) || page.isControlEvent(code, "btDelNachricht")) {
    DeleteMarked(page);
  } else if (page.isControlEvent(code, "btSenden")) {
    Send(page);
  } else if (page.isControlEvent(code, "liAlleEmpfaenger") || page.isControlEvent(code, "liKeineEmpfaenger")) {
    SetAllReceivers(page, page.isControlEvent(code, "liAlleEmpfaenger"));
  } else if (page.isControlEvent(code, "cbVerfallszeit")) {
    TickerSettings.messageExpiry = page.getValue("cbVerfallszeit") ? kDefaultExpiryMinutes : 0;
    RebuildMessagesTab(true, true);
  } else if (page.isControlEvent(code, "udVerfallszeit")) {
    TickerSettings.messageExpiry = std::clamp(page.getValue("udVerfallszeit"), 1, kMaxExpiryMinutes);
  } else if (page.isControlEvent(code, "btNameAendern")) {
    ChangeName();
  } else if (page.isControlEvent(code, "cbName")) {
    TickerSettings.nameAndGroups = page.getValue("cbName") ? 1 : 0;
    NetworkBoard.pollNow = NetworkBoard.usersNow = true;  // messages for the name, and the presence
    RebuildMessagesTab(true, true);
  } else if (page.isControlEvent(code, "btVZ")) {
    ChooseFolder();
  } else {
    for (int mode = 0; mode < 3; ++mode) {
      if (!page.isControlEvent(code, kReceiverBoxes[mode])) continue;
      RememberReceivers(page);
      TickerSettings.receiverMode = mode;
      RebuildMessagesTab(true, true);
      return true;
    }
    for (int i = 0; i < kGroupCount; ++i) {
      if (!page.isControlEvent(code, kGroupBoxes[i])) continue;
      const int bit = 1 << i;
      TickerSettings.groupFlags = page.getValue(kGroupBoxes[i]) ? TickerSettings.groupFlags | bit
                                                                 : TickerSettings.groupFlags & ~bit;
      NetworkBoard.pollNow = true;  // messages to the group show at once
      return true;
    }
    return false;
  }
  return true;
}

void ServeNetworkBoard(kvGUIScript& page) {
  if (!NetworkBoard.unsentText.empty()) {
    kvRTFEdit* editor = PageEditor(page);
    if (editor && Trimmed(EditorText(page)).empty()) editor->setText(ControlText(NetworkBoard.unsentText).c_str());
    NetworkBoard.unsentText.clear();
  }
  if (NetworkBoard.groupNamesRead) {
    NetworkBoard.groupNamesRead = NetworkBoard.messagesChanged = NetworkBoard.usersChanged = false;
    RebuildMessagesTab(true, true);  // the group names on the check boxes and in the list
    return;
  }
  if (NetworkBoard.messagesChanged) {
    NetworkBoard.messagesChanged = false;
    ShowMessages(page);
  }
  if (NetworkBoard.usersChanged) {
    NetworkBoard.usersChanged = false;
    kvListBox* list = PageListBox(page, "lbEmpf");
    if (list && TickerSettings.receiverMode == 1) RefreshUsers(*list);
  }
}
