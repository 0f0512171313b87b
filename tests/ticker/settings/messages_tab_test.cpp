// The Messages tab driven through the real settings window, one table per
// text source mode: (control, what the user does, what the settings and
// files must then hold, the effect on the content cycle and the page),
// then the cases that need several steps (dialogs, lists, the board).
#include <filesystem>
#include <functional>

#include "settings_fixture.h"
#include "support/local_servers.h"
#include "ticker/content/custom_messages.h"
#include "ticker/control/download_cycle.h"
#include "ticker/content/feed_list.h"
#include "ticker/content/feed_probe.h"
#include "ticker/content/image_loader.h"
#include "ticker/control/image_texts.h"
#include "ticker/control/presentation_export.h"
#include "ticker/core/log.h"
#include "ticker/display/slide_show.h"
#include "ticker/network/message_board.h"
#include "ticker/network/network_board.h"
#include "ticker/network/presence.h"
#include "ticker/network/receivers.h"
#include "ticker/settings/messages_tab.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/dialog_fixture.h"

using kivo::port::Key;
using kivo::test::Script;

namespace {

enum Effect : unsigned { kNone = 0, kCycleRestarted = 1, kPageRebuilt = 2 };

// How a row's control is worked: clicked, or a dialog the click opens is
// answered by typing `answer` and Enter.
struct Row {
  const char* control;
  std::function<void()> before;   // sets the stage (clipboard, fields); may be empty
  const char* answer;             // typed into the dialog the click opens; null: no dialog
  std::function<bool()> expected; // true when settings and files are as they must be
  unsigned effects;
};

const TickerSettingsRecord& S() { return TickerSettings; }

std::string ReadText(const std::string& path) {
  std::string text;
  kvfile_readtext(text, path.c_str());
  return text;
}

}  // namespace

class MessagesTabTest : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    std::filesystem::create_directories(Net());
    TickerSettings.networkFolder = Net();
    TickerSettings.tickerName = "Anna";
    NetworkMessages = {};
    NetworkUsers = {};
    NetworkBoard = {};
    ReceiverChoice = {};
    FeedList = {};
    kvclipboard_set("");
    // A dialog nobody answers would wait for ever: end every wait then.
    watchdog.then(300000, [] {
      ADD_FAILURE() << "a dialog was still waiting";
      kvquit();
    });
  }

  void OpenMode(int mode) {
    TickerSettings.messageMode = mode;
    TickerState.main.settingsTab = kTabMessages;
    openSettingsWindow(false);
    ctl().focus(Win().llwin.handle);
    Deliver();
  }
  // The content cycle idle with its text on the line.
  void CycleIdle() {
    TickerState.line.textShown = true;
    TickerState.main.downloadRequest = false;
  }
  bool CycleRestarted() const { return TickerState.main.downloadRequest && !TickerState.line.textShown; }

  // A click well after the one before: two presses on the window within the
  // double-click time would make the second a double click.
  void Click(const char* name) {
    Pause();
    ClickNow(name);
  }
  void Pause() {
    advance_ms(600);
    Deliver();  // the timer ticks of that time, before a Script counts its own
  }
  // A click at once: a dialog it opens is answered by a Script made after the
  // last Pause (a Pause would run its steps before the dialog is there).
  void ClickNow(const char* name) { SettingsWindowTest::Click(name); }
  // Replaces what the focused field of a dialog holds by `text` and presses Enter.
  void Answer(const std::string& text) {
    ctl().tap(Key::Home);
    for (int i = 0; i < 60; ++i) ctl().tap(Key::Delete);
    TypeKeys(text);
    ctl().tap(Key::Enter);
  }
  // Clicks `control`; with an answer, the dialog it opens gets it.
  void Work(const char* control, const char* answer) {
    Pause();
    Script s;
    if (answer) s.then(100, [&] { Answer(answer); });
    ClickNow(control);
    if (answer) {
      EXPECT_TRUE(s.finished()) << control << ": no dialog";
    }
  }
  // Clicks the message box that the click on `control` opens away; returns
  // whether one came.
  bool ClickGivesMessage(const char* control) {
    Pause();
    Script s;
    std::string title;
    s.then(100, [&] {
      kivo::port::headless::WindowInfo box;
      ctl().window(ctl().newest_window(), box);
      title = box.title;
      ctl().tap(Key::Enter);
    });
    ClickNow(control);
    return s.finished();
  }

  void RunTable(int mode, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.control);
      OpenMode(mode);
      if (r.before) r.before();
      ASSERT_NE(Page().find(r.control), nullptr);
      CycleIdle();
      const int layouts = SettingsWindow.layouts;
      Work(r.control, r.answer);
      EXPECT_TRUE(r.expected());
      EXPECT_EQ(CycleRestarted(), (r.effects & kCycleRestarted) != 0);
      EXPECT_EQ(SettingsWindow.layouts > layouts, (r.effects & kPageRebuilt) != 0);
      EXPECT_TRUE(TickerState.main.settingsOpen);
    }
  }

  kvListBox& List(const char* name) {
    EXPECT_EQ(Page().kindOf(name), kvGUIKind::ListBox) << name;
    return *static_cast<kvListBox*>(Page().find(name));
  }
  kvRTFEdit& Editor() {
    EXPECT_EQ(Page().kindOf("ed"), kvGUIKind::RTFEditor);
    return *static_cast<kvRTFEdit*>(Page().find("ed"));
  }
  // Clicks row `row` of a list at `x` from its left edge; twice makes a
  // double click.
  void ClickRow(const char* name, int row, int x, int button = 1, int times = 1) {
    Pause();
    for (int i = 0; i < times; ++i) ClickRowNow(name, row, x, button);
  }
  void ClickRowNow(const char* name, int row, int x, int button) {
    kvListBox& list = List(name);
    const int py = list.y + 4 + (row - list.top()) * list.rowHeight() + list.rowHeight() / 2;
    ctl().click(ScreenX(list.x + x), ScreenY(py), button);
    Deliver();
  }
  // Types into the control: blank, line feed and tab as the keys that give them.
  void Type(const char* control, const std::string& text) {
    ctl().focus(Win().llwin.handle);
    Page().focus(control);
    TypeKeys(text);
    Deliver();
  }
  void TypeKeys(const std::string& text) {
    for (unsigned char c : text) {
      if (c == ' ')
        ctl().tap(Key::Space);
      else if (c == '\n')
        ctl().tap(Key::Enter);
      else if (c == '\t')
        ctl().tap(Key::Tab);
      else
        ctl().type(c);
    }
  }
  // Drops a file on the empty page below the controls.
  void Drop(const std::string& path) {
    ctl().drop_files(ScreenX(Win().standardView().width - 40), ScreenY(Win().standardView().scrollY + 40), {path});
    Deliver();
  }
  std::string Net() const { return dir.path() + "/net"; }
  std::string InAppDir(const char* name) const { return dir.path() + "/" + name; }
  std::string MakeFile(const char* name, const std::string& text) {
    const std::string path = data.path() + "/" + name;
    kvfile_writetext(text, path.c_str());
    return path;
  }

  Script watchdog;
};

// ---- Text from a file ----

TEST_F(MessagesTabTest, FileSourceControls) {
  const std::string news = MakeFile("news.txt", "Hello");
    RunTable(kModeFile,
           {
               {"btInsertFile", nullptr, news.c_str(),
                [&] { return S().remoteOn == 1 && S().remotePath == news; }, kCycleRestarted | kPageRebuilt},
               {"btInsertURL", [] { kvclipboard_set("  https://example.org/news.txt\n"); }, nullptr,
                [] { return S().remotePath == "https://example.org/news.txt"; }, kCycleRestarted | kPageRebuilt},
           });
  // An empty clipboard changes nothing.
  TickerSettings.remotePath = "keep.txt";
  RunTable(kModeFile, {{"btInsertURL", [] { kvclipboard_set(" \n"); }, nullptr,
                        [] { return S().remotePath == "keep.txt"; }, kNone}});
}

TEST_F(MessagesTabTest, FileSourceLinkOpensThePathAndADropChoosesTheFile) {
  const std::string news = MakeFile("dropped.txt", "Hello");
  TickerSettings.remotePath = "https://example.org/a,b>c.txt";  // never opens a tag of the page
  OpenMode(kModeFile);
  kivo::test::OpenerRecorder opener;
  Click("liURL");
  EXPECT_EQ(opener.next(), "https://example.org/a,b>c.txt");
  CycleIdle();
  Drop(data.path() + "/nothing-here.txt");
  EXPECT_EQ(S().remotePath, "https://example.org/a,b>c.txt");
  Drop(news);
  EXPECT_EQ(S().remotePath, news);
  EXPECT_TRUE(CycleRestarted());
}

// ---- Webfile ----

TEST_F(MessagesTabTest, WebfileNameIsAppliedAndItsLinkOpensTheAddress) {
  TickerSettings.webfileName = "old";
  RunTable(kModeWebfile, {
                             {"btOK", [&] {
                                Page().setText("liName", "");
                                Type("liName", "  team-news ");
                              },
                              nullptr, [] { return S().webfileName == "team-news"; }, kCycleRestarted | kPageRebuilt},
                         });
  OpenMode(kModeWebfile);
  std::string shown;
  Page().getText("liName", shown);
  EXPECT_EQ(shown, "team-news");
  kivo::test::OpenerRecorder opener;
  Click("liWebfile");
  EXPECT_EQ(opener.next(), WebfileAddress("team-news"));
}

// ---- List of sources ----

class FeedsTabTest : public MessagesTabTest {
 protected:
  void SetUp() override {
    MessagesTabTest::SetUp();
    kvfile_writetext("1,https://a.example/rss\n0,https://b.example/rss [Bee news]\n1,https://c.example/rss\n",
                     InAppDir(kFeedListFile).c_str());
    // Added addresses are looked up on a thread; none of another test may
    // still be under way, and made-up hosts give up soon.
    kivo::test::use_short_download_limits();
    CancelFeedProbes();
  }
  void TearDown() override {
    CancelFeedProbes();
    MessagesTabTest::TearDown();
  }
  std::string Feeds() const { return ReadText(InAppDir(kFeedListFile)); }
  // Right button on row `row`, then entry `entry` (1-based) of the menu.
  void MenuOnRow(int row, int entry) {
    Pause();
    Script s;
    s.then(100, [&] {
      for (int i = 0; i < entry; ++i) ctl().tap(Key::Down);
      ctl().tap(Key::Enter);
    });
    ClickRowNow("lbFeeds", row, 100, 3);
    EXPECT_TRUE(s.finished()) << "no menu";
  }
};

TEST_F(FeedsTabTest, AddingSearchingAndExporting) {
  const std::string local = MakeFile("local.xml", "<rss/>");
  const std::string opml = data.path() + "/out.opml";
  RunTable(kModeFeeds,
           {
               {"btInsertFile", nullptr, local.c_str(),
                [&] { return Feeds().ends_with("1,https://c.example/rss\n1," + local + "\n"); },
                kCycleRestarted},
               {"btInsertURL", [] { kvclipboard_set("https://d.example/feed\nsecond line"); }, nullptr,
                [&] { return Feeds().ends_with("1,https://d.example/feed\n"); }, kCycleRestarted},
               {"btExportOpml", nullptr, opml.c_str(),
                [&] { return ReadText(opml).find("xmlUrl=\"https://b.example/rss\"") != std::string::npos; },
                kNone},
           });
  // An empty clipboard adds nothing.
  const std::string before = Feeds();
  RunTable(kModeFeeds, {{"btInsertURL", [] { kvclipboard_set(""); }, nullptr, [&] { return Feeds() == before; },
                         kNone}});
}

TEST_F(FeedsTabTest, CheckMarkDoubleClickAndContextMenu) {
  OpenMode(kModeFeeds);
  ASSERT_EQ(List("lbFeeds").count(), 3);
  EXPECT_EQ(List("lbFeeds").line(1), "https://b.example/rss [Bee news]");
  EXPECT_FALSE(List("lbFeeds").checked(1));
  // The check box of the first row.
  ClickRow("lbFeeds", 0, 8);
  EXPECT_EQ(Feeds(), "0,https://a.example/rss\n0,https://b.example/rss [Bee news]\n1,https://c.example/rss\n");
  // A double click reads the source now: it gets its check mark and is fetched next.
  CycleIdle();
  ClickRow("lbFeeds", 1, 100, 1, 2);
  EXPECT_TRUE(CycleRestarted());
  EXPECT_TRUE(List("lbFeeds").checked(1));
  EXPECT_EQ(NextFeed(), "https://b.example/rss");
  // The menu: move down, move up, delete.
  MenuOnRow(0, 3);
  EXPECT_EQ(Feeds(), "1,https://b.example/rss [Bee news]\n0,https://a.example/rss\n1,https://c.example/rss\n");
  EXPECT_EQ(List("lbFeeds").getValue(), 1);
  MenuOnRow(2, 2);
  EXPECT_EQ(Feeds(), "1,https://b.example/rss [Bee news]\n1,https://c.example/rss\n0,https://a.example/rss\n");
  MenuOnRow(0, 1);
  EXPECT_EQ(Feeds(), "1,https://c.example/rss\n0,https://a.example/rss\n");
  EXPECT_EQ(List("lbFeeds").count(), 2);
  // "Open entry" hands the source, without its title, to the opener.
  kivo::test::OpenerRecorder opener;
  MenuOnRow(0, 5);
  EXPECT_EQ(opener.next(), "https://c.example/rss");
}

TEST_F(FeedsTabTest, SearchByButtonOrEnterOpensOneSearch) {
  OpenMode(kModeFeeds);
  kivo::test::OpenerRecorder opener;
  Type("liSearch", "world news");
  Key(Key::Enter);
  EXPECT_EQ(opener.next(), FeedSearchAddress("world news", 0));
  EXPECT_FALSE(opener.called());
  Click("btSearch");
  EXPECT_EQ(opener.next(), FeedSearchAddress("world news", 0));
  // Nothing typed, nothing searched.
  Page().setText("liSearch", "  ");
  Click("btSearch");
  EXPECT_FALSE(opener.called());
}

TEST_F(FeedsTabTest, OpmlImportAddsTheFeedsAndSaysHowMany) {
  const std::string opml = MakeFile("in.opml",
                                    "<opml version=\"2.0\"><body>"
                                    "<outline text=\"E\" xmlUrl=\"https://e.example/rss\"/>"
                                    "<outline text=\"A again\" xmlUrl=\"https://a.example/rss\"/>"
                                    "</body></opml>");
  OpenMode(kModeFeeds);
  CycleIdle();
  Pause();
  Script s;
  std::string told;
  s.then(100, [&] { Answer(opml); }).then(200, [&] {
    kivo::port::headless::WindowInfo box;
    ctl().window(ctl().newest_window(), box);
    told = box.title;
    ctl().tap(Key::Enter);
  });
  ClickNow("btImportOpml");
  EXPECT_TRUE(s.finished());
  EXPECT_TRUE(Feeds().ends_with("1,https://e.example/rss [E]\n")) << Feeds();
  EXPECT_EQ(List("lbFeeds").count(), 4);
  EXPECT_TRUE(CycleRestarted());
}

TEST_F(FeedsTabTest, ADroppedFileIsAddedAMissingOneIsNot) {
  const std::string local = MakeFile("dropped.xml", "<rss/>");
  OpenMode(kModeFeeds);
  Drop(data.path() + "/missing.xml");
  EXPECT_EQ(List("lbFeeds").count(), 3);
  Drop(local);
  ASSERT_EQ(List("lbFeeds").count(), 4);
  EXPECT_EQ(List("lbFeeds").line(3), local);
  EXPECT_EQ(List("lbFeeds").getValue(), 3);
}

TEST_F(FeedsTabTest, LearntTitlesReachTheFileWhileThePageIsOpen) {
  SetSourceTitle("https://c.example/rss", "Sea news");
  OpenMode(kModeFeeds);
  ServeMessagesTabRequests();
  EXPECT_TRUE(Feeds().ends_with("1,https://c.example/rss [Sea news]\n")) << Feeds();
  EXPECT_EQ(List("lbFeeds").line(2), "https://c.example/rss [Sea news]");
  EXPECT_FALSE(FeedList.titlesChanged);
}

// A site's address pasted or imported becomes the feed its page names, with
// the feed's title, once the look-up on its own thread answered; the window
// never waits for it.
TEST_F(FeedsTabTest, APastedOrImportedPageBecomesItsFeedWithItsTitle) {
  using kivo::test::http_answer;
  kivo::test::LocalHttpServer server;
  auto page = [](const std::string& link) {
    return "<!DOCTYPE html><html><head><title>Site</title><link rel=\"alternate\" " + link +
           "></head><body>news</body></html>";
  };
  server.route("/", http_answer("200 OK", page(R"(type="application/rss+xml" href="/feed.xml")")));
  server.route("/feed.xml", http_answer("200 OK", "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>"
                                                  "<title>Example News</title><item><title>One</title></item>"
                                                  "</channel></rss>"));
  server.route("/blog/", http_answer("200 OK", page(R"(type="application/atom+xml" href="../atom")")));
  server.route("/atom", http_answer("200 OK", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Blog</title>"
                                              "<entry><title>Post</title></entry></feed>"));
  server.route("/broken/", http_answer("200 OK", page(R"(type="application/rss+xml" href="/nothing.xml")")));
  OpenMode(kModeFeeds);
  CycleIdle();

  // Pasted: the entry is the page until the look-up answers.
  kvclipboard_set(server.url("/").c_str());
  Click("btInsertURL");
  EXPECT_TRUE(CycleRestarted());
  ASSERT_EQ(List("lbFeeds").count(), 4);
  EXPECT_EQ(List("lbFeeds").line(3), server.url("/"));
  FinishFeedProbes(true);      // the main loop's step that takes the answer
  ServeMessagesTabRequests();  // the page's step that shows the list again
  EXPECT_EQ(List("lbFeeds").line(3), server.url("/feed.xml") + " [Example News]");
  EXPECT_TRUE(List("lbFeeds").checked(3));
  EXPECT_TRUE(Feeds().ends_with("1," + server.url("/feed.xml") + " [Example News]\n")) << Feeds();
  EXPECT_EQ(server.requests("/"), 1);

  // Imported: a page, a page whose feed link leads nowhere (it stays) and
  // a feed.
  const std::string opml = MakeFile("pages.opml", "<opml version=\"2.0\"><body>"
                                                  "<outline text=\"The blog\" xmlUrl=\"" + server.url("/blog/") + "\"/>"
                                                  "<outline text=\"Broken\" xmlUrl=\"" + server.url("/broken/") + "\"/>"
                                                  "<outline text=\"E\" xmlUrl=\"https://e.example/rss\"/>"
                                                  "</body></opml>");
  Pause();
  Script s;
  s.then(100, [&] { Answer(opml); }).then(200, [&] { ctl().tap(Key::Enter); });
  ClickNow("btImportOpml");
  EXPECT_TRUE(s.finished());
  FinishFeedProbes(true);
  ServeMessagesTabRequests();
  ASSERT_EQ(List("lbFeeds").count(), 7);
  EXPECT_EQ(List("lbFeeds").line(4), server.url("/atom") + " [Blog]");
  EXPECT_EQ(List("lbFeeds").line(5), server.url("/broken/") + " [Broken]");
  EXPECT_EQ(List("lbFeeds").line(6), "https://e.example/rss [E]");
  EXPECT_TRUE(Feeds().ends_with("1," + server.url("/atom") + " [Blog]\n1," + server.url("/broken/") +
                                " [Broken]\n1,https://e.example/rss [E]\n"))
      << Feeds();
  EXPECT_EQ(server.requests("/nothing.xml"), 1);
  const std::string log = ReadText(InAppDir(kLogFileName));
  EXPECT_NE(log.find("found feed " + server.url("/feed.xml") + " on " + server.url("/")), std::string::npos) << log;
  EXPECT_NE(log.find("found feed " + server.url("/atom") + " on " + server.url("/blog/")), std::string::npos);
}

// ---- Network messaging ----

class NetworkTabTest : public MessagesTabTest {
 protected:
  void SetUp() override {
    MessagesTabTest::SetUp();
    TickerSettings.nameAndGroups = 1;
    TickerSettings.groupFlags = 0;
    TickerSettings.receiverMode = 0;
    TickerSettings.messageExpiry = 0;
  }
  std::vector<std::string> MessageFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Net()))
      if (e.path().filename().string().starts_with("msg")) names.push_back(e.path().string());
    return names;
  }
  void TypeMessage(const std::string& text) {
    Editor().clearText();
    Type("ed", text);
  }
  // The board's next second: its poll and the page following it.
  // The share thread's work (sends, deletes, polls) is waited for and taken
  // as a later tick would.
  void NextSecond() {
    FinishBoardWork(10);
    PollNetworkBoard();
    FinishBoardWork(10);
    ServeMessagesTabRequests();
    Deliver();
  }
};

TEST_F(NetworkTabTest, SettingsControls) {
  const std::string other = dir.path() + "/other";
  std::filesystem::create_directories(other);
  RunTable(kModeNetwork,
           {
               {"cbGrp3", nullptr, nullptr, [] { return S().groupFlags == 4; }, kNone},
               {"cbGruppen", nullptr, nullptr, [] { return S().receiverMode == 2; }, kPageRebuilt},
               {"cbAusgewaehlt", nullptr, nullptr, [] { return S().receiverMode == 1; }, kPageRebuilt},
               {"cbVerfallszeit", nullptr, nullptr, [] { return S().messageExpiry == 5; }, kPageRebuilt},
               {"cbName", nullptr, nullptr, [] { return S().nameAndGroups == 0; }, kPageRebuilt},
               {"btVZ", nullptr, other.c_str(), [&] { return S().networkFolder == other; }, kPageRebuilt},
           });
  // Set again from the record after each rebuild.
  TickerSettings.nameAndGroups = 1;
  TickerSettings.groupFlags = 4 | 16;
  TickerSettings.receiverMode = 2;
  TickerSettings.messageExpiry = 7;
  OpenMode(kModeNetwork);
  EXPECT_EQ(Page().getValue("cbGrp3") + Page().getValue("cbGrp5") + Page().getValue("cbGrp1"), 2);
  EXPECT_EQ(Page().getValue("cbGruppen"), 1);
  EXPECT_EQ(Page().getValue("cbAlle"), 0);
  EXPECT_EQ(Page().getValue("cbVerfallszeit"), 1);
  EXPECT_EQ(Page().getValue("udVerfallszeit"), 7);
  // The up-down field sets the expiry; clearing and ticking the box gives 5 again.
  Page().focus("udVerfallszeit");
  Key(Key::Up);
  EXPECT_EQ(S().messageExpiry, 8);
  Click("cbVerfallszeit");
  EXPECT_EQ(S().messageExpiry, 0);
  Click("cbVerfallszeit");
  EXPECT_EQ(S().messageExpiry, 5);
  // Without names and groups there is nothing to address.
  TickerSettings.nameAndGroups = 0;
  OpenMode(kModeNetwork);
  EXPECT_EQ(Page().find("cbGrp1"), nullptr);
  EXPECT_EQ(Page().find("cbAlle"), nullptr);
  EXPECT_NE(Page().find("btSenden"), nullptr);
}

TEST_F(NetworkTabTest, SendingWritesAMessageAndEmptiesTheEditor) {
  TickerSettings.messageExpiry = 3;
  OpenMode(kModeNetwork);
  TypeMessage("  Lunch\tis\nready  ");
  Click("btSenden");
  EXPECT_EQ(Editor().getText(), "");
  FinishBoardWork(10);  // the share thread wrote it
  const std::vector<std::string> files = MessageFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(ReadText(files[0]).find("Lunch is ready"), std::string::npos) << ReadText(files[0]);
  EXPECT_EQ(Editor().getText(), "");
  // The board's next poll lists it; double click deletes it for everyone.
  NextSecond();
  ASSERT_EQ(List("lbNachrichten").count(), 1);
  EXPECT_NE(List("lbNachrichten").line(0).find("Lunch is ready"), std::string::npos);
  ClickRow("lbNachrichten", 0, 50, 1, 2);
  EXPECT_EQ(List("lbNachrichten").count(), 0);
  FinishBoardWork(10);
  EXPECT_TRUE(MessageFiles().empty());
  EXPECT_EQ(SettingsWindow.window->status.text(0), "Message deleted.");
}

TEST_F(NetworkTabTest, TheDeleteButtonRemovesTheMarkedMessage) {
  OpenMode(kModeNetwork);
  for (const char* text : {"first", "second"}) {
    TypeMessage(text);
    Click("btSenden");
  }
  NextSecond();
  ASSERT_EQ(List("lbNachrichten").count(), 2);
  ClickRow("lbNachrichten", 1, 50);
  const std::string kept = List("lbNachrichten").line(0);
  Click("btDelNachricht");
  NextSecond();
  ASSERT_EQ(List("lbNachrichten").count(), 1);
  EXPECT_EQ(List("lbNachrichten").line(0), kept);
}

TEST_F(NetworkTabTest, NothingToSendIsToldAndAFailedSendComesBackToTheEditor) {
  OpenMode(kModeNetwork);
  TypeMessage("  \n\t \n");
  EXPECT_TRUE(ClickGivesMessage("btSenden"));
  EXPECT_TRUE(MessageFiles().empty());
  // A folder that cannot be written: a file stands in its place. The send
  // runs on the share thread; its failure is told in the status line and
  // the text comes back into the editor.
  kvfile_writetext("x", (dir.path() + "/blocked").c_str());
  TickerSettings.networkFolder = dir.path() + "/blocked";
  TypeMessage("Important");
  Click("btSenden");
  NextSecond();
  EXPECT_EQ(Editor().getText(), "Important");
  EXPECT_EQ(SettingsWindow.window->status.text(0), "Could not send message, please check network or settings.");
}

TEST_F(NetworkTabTest, TheTypedMessageSurvivesARebuild) {
  OpenMode(kModeNetwork);
  TypeMessage("half written");
  Click("cbGruppen");
  EXPECT_EQ(S().receiverMode, 2);
  EXPECT_EQ(Editor().getText(), "half written");
  Click("cbName");
  EXPECT_EQ(Editor().getText(), "half written");
}

TEST_F(NetworkTabTest, ReceiversListTheTickersAndAllOrNoneMarksThem) {
  const auto now = kivo::core::local_time_now();
  for (const char* name : {"Bert", "Cleo"})
    kvfile_writetext(ComposePresenceFile(name, now),
                     (Net() + "/" + PresenceFileName("pc", "user", name)).c_str());
  PollUsers(now);
  TickerSettings.receiverMode = 1;
  OpenMode(kModeNetwork);
  kvListBox& list = List("lbEmpf");
  ASSERT_GE(list.count(), 2);
  Click("liAlleEmpfaenger");
  for (int i = 0; i < List("lbEmpf").count(); ++i) EXPECT_TRUE(List("lbEmpf").checked(i)) << i;
  Click("liKeineEmpfaenger");
  for (int i = 0; i < List("lbEmpf").count(); ++i) EXPECT_FALSE(List("lbEmpf").checked(i)) << i;
  // A ticked receiver is the one the next message goes to.
  ClickRow("lbEmpf", 0, 8);
  const std::string chosen = List("lbEmpf").line(0);
  TypeMessage("for one");
  Click("btSenden");
  FinishBoardWork(10);
  const std::vector<std::string> files = MessageFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(ReadText(files[0]).find(chosen), std::string::npos) << ReadText(files[0]);
}

TEST_F(NetworkTabTest, ChangingTheNameOrClearingIt) {
  OpenMode(kModeNetwork);
  auto answer = [&](const char* text) {
    Pause();
    Script s;
    s.then(100, [&] { Answer(text); });
    ClickNow("btNameAendern");
    EXPECT_TRUE(s.finished());
  };
  answer("  Desk 4 ");
  EXPECT_EQ(S().tickerName, "Desk 4");
  EXPECT_EQ(S().nameAndGroups, 1);
  EXPECT_TRUE(NetworkBoard.usersNow);
  answer("");
  EXPECT_EQ(S().nameAndGroups, 0);
  EXPECT_EQ(Page().find("btNameAendern"), nullptr);
}

TEST_F(NetworkTabTest, GroupNamesFromTheFolderRelabelTheBoxes) {
  kvfile_writetext("Kitchen\n", (Net() + "/" + GroupNameFile(2)).c_str());
  OpenMode(kModeNetwork);
  const int layouts = SettingsWindow.layouts;
  NextSecond();
  EXPECT_GT(SettingsWindow.layouts, layouts);
  EXPECT_EQ(GroupName(2), "Kitchen");
  EXPECT_FALSE(NetworkBoard.groupNamesRead);
}

// ---- Both languages ----

TEST_F(MessagesTabTest, EveryModeHasTheSameControlsInGerman) {
  for (int mode : {kModeDirectInput, kModeFile, kModeFeeds, kModeWebfile, kModePresentation, kModeNetwork}) {
    SCOPED_TRACE(mode);
    TickerSettings.nameAndGroups = 1;
    TickerSettings.receiverMode = 1;
    std::vector<std::string> names[2];
    for (int language : {0, 1}) {
      TickerSettings.language = language;
      OpenMode(mode);
      for (const kvGUIEntry& e : Page().entries())
        if (e.inUse && e.control) names[language].push_back(e.name);
    }
    EXPECT_EQ(names[0], names[1]);
    EXPECT_GT(names[0].size(), 2u);
  }
}

TEST_F(NetworkTabTest, RebuildingATallPageKeepsItsWidthAndLayout) {
  OpenMode(kModeNetwork);  // taller than the window: it scrolls
  const int width = Page().find("MainTab")->width, y = Page().find("ed")->y;
  for (int i = 0; i < 3; ++i) {
    Click("cbGruppen");
    Click("cbAlle");
  }
  EXPECT_EQ(Page().find("MainTab")->width, width);
  EXPECT_EQ(Page().find("ed")->y, y);
}

TEST_F(NetworkTabTest, ASlaveTickerOffersNoBasicSettings) {
  TickerState.main.slaveMode = true;
  for (int language : {0, 1}) {
    TickerSettings.language = language;
    OpenMode(kModeNetwork);
    ASSERT_TRUE(TickerState.main.settingsOpen);
    EXPECT_EQ(Page().find("btVZ"), nullptr);
    EXPECT_EQ(Page().find("cbName"), nullptr);
    EXPECT_NE(Page().find("btSenden"), nullptr);
  }
}

// ---- Direct input ----

TEST_F(MessagesTabTest, DirectInputShowsMsgTxtAndItsButtonsWork) {
  // "msg.txt" is UTF-8; the editor shows the code page.
  kvfile_writetext("Gr\xC3\xBC\xC3\x9F" "e", InAppDir(kCustomMessagesFile).c_str());
  OpenMode(kModeDirectInput);
  EXPECT_EQ(Editor().getText(), "Gr\xFC\xDF" "e");
  const std::string loaded = MakeFile("load.txt", "From a file \xC3\xA4");
  const std::string saved = data.path() + "/saved.txt";
  const std::string picture = MakeFile("pic.png", "x");
  auto editorHas = [&](const char* text) { return Editor().getText().find(text) != std::string::npos; };
  RunTable(kModeDirectInput,
           {
               {"btColorStd", nullptr, nullptr, [&] { return editorHas("</color>"); }, kNone},
               {"btImageLink", [] { kvclipboard_set(" https://example.org/p.png\n"); }, nullptr,
                [&] { return editorHas("<img src=\"https://example.org/p.png\">"); }, kNone},
               {"btImage", nullptr, picture.c_str(), [&] { return editorHas(("<img src=\"" + picture + "\">").c_str()); },
                kNone},
               {"btUpdate", [&] { Type("ed", "Hi "); }, nullptr,
                [&] { return ReadText(InAppDir(kCustomMessagesFile)).starts_with("Hi Gr\xC3\xBC\xC3\x9F" "e"); },
                kCycleRestarted},
               {"btLoad", nullptr, loaded.c_str(),
                [&] { return ReadText(InAppDir(kCustomMessagesFile)) == "From a file \xC3\xA4"; }, kCycleRestarted},
               {"btSave", nullptr, saved.c_str(), [&] { return ReadText(saved) == "From a file \xC3\xA4"; }, kNone},
           });
  // An empty clipboard inserts nothing.
  OpenMode(kModeDirectInput);
  kvclipboard_set("");
  Click("btImageLink");
  EXPECT_EQ(Editor().getText(), "From a file \xE4");
}

TEST_F(MessagesTabTest, TheColourDialogInsertsAChosenColourButNotBlackOrACancel) {
  kvfile_writetext("", InAppDir(kCustomMessagesFile).c_str());
  OpenMode(kModeDirectInput);
  auto choose = [&](std::function<void()> answer) {
    Pause();
    Script s;
    s.then(100, answer);
    ClickNow("btColor");
    EXPECT_TRUE(s.finished());
  };
  auto typed = [&](const char* hex) {
    return [this, hex] {
      ctl().key(Key::Ctrl, true);
      ctl().type('a');
      ctl().key(Key::Ctrl, false);
      TypeKeys(hex);
      ctl().tap(Key::Enter);
    };
  };
  choose(typed("#12ab34"));
  EXPECT_EQ(Editor().getText(), "<color=12AB34>");
  choose(typed("#000000"));
  choose([this] { ctl().tap(Key::Escape); });
  EXPECT_EQ(Editor().getText(), "<color=12AB34>");
}

// ---- Presentation ----

class PresentationTabTest : public MessagesTabTest {
 protected:
  void SetUp() override {
    MessagesTabTest::SetUp();
    kvfile_writetext("First slide\n<p>\nSecond slide\n<p>\nThird slide\n", InAppDir(kImageTextsFile).c_str());
    ImageTexts = {};
    LoadImageTexts();
  }
  std::string Texts() const { return ReadText(InAppDir(kImageTextsFile)); }
  size_t Where(const char* text) const { return Texts().find(text); }
};

TEST_F(PresentationTabTest, WalkingAddingDeletingAndMovingMessages) {
  OpenMode(kModePresentation);
  EXPECT_EQ(Editor().getText(), "First slide");
  RunTable(kModePresentation,
           {
               {"btNext", nullptr, nullptr, [] { return ImageTexts.current == 1; }, kPageRebuilt},
               {"btPlus", nullptr, nullptr,
                [&] { return ImageTexts.current == 2 && Where("Third") < Where("Second"); },
                kCycleRestarted | kPageRebuilt},
               {"btMinus", nullptr, nullptr,
                [&] { return ImageTexts.current == 1 && Where("Second") < Where("Third"); },
                kCycleRestarted | kPageRebuilt},
               {"btPrev", nullptr, nullptr, [] { return ImageTexts.current == 0; }, kPageRebuilt},
               {"btAdd", nullptr, nullptr, [] { return ImageTexts.count == 4 && ImageTexts.current == 1; },
                kCycleRestarted | kPageRebuilt},
               {"btDel", nullptr, nullptr, [] { return ImageTexts.count == 3; }, kCycleRestarted | kPageRebuilt},
               {"btPrev", nullptr, nullptr, [] { return ImageTexts.current == 0; }, kPageRebuilt},
               {"btPrev", nullptr, nullptr, [] { return ImageTexts.current == 0; }, kNone},
           });
  EXPECT_EQ(Editor().getText(), "First slide");
}

TEST_F(PresentationTabTest, TheEditedTextIsKeptWhenWalkingAndSavedByUpdate) {
  OpenMode(kModePresentation);
  Type("ed", "New ");
  Click("btNext");
  Click("btPrev");
  EXPECT_EQ(Editor().getText(), "New First slide");
  CycleIdle();
  Click("btUpdate");
  EXPECT_NE(Where("New First slide"), std::string::npos) << Texts();
  EXPECT_TRUE(CycleRestarted());
}

TEST_F(PresentationTabTest, APictureFromTheDialogTheClipboardOrADrop) {
  const std::string bmp = MakeFile("slide.bmp", "not really a picture");
  const std::string txt = MakeFile("notes.txt", "text");
  OpenMode(kModePresentation);
  Pause();
  Script s;
  s.then(100, [&] { Answer(bmp); });
  ClickNow("btInsertFile");
  EXPECT_EQ(ImageTexts.records[0].picture, bmp);
  kvclipboard_set("https://example.org/slide.png");
  Click("btInsertURL");
  EXPECT_EQ(ImageTexts.records[0].picture, "https://example.org/slide.png");
  Drop(txt);  // not a picture: refused
  EXPECT_EQ(ImageTexts.records[0].picture, "https://example.org/slide.png");
  Drop(bmp);
  EXPECT_EQ(ImageTexts.records[0].picture, bmp);
  EXPECT_NE(Where(("<img src=\"" + bmp + "\">").c_str()), std::string::npos) << Texts();
}

TEST_F(PresentationTabTest, ExportAndTheBackgroundFileGoToTheOpener) {
  OpenMode(kModePresentation);
  kivo::test::OpenerRecorder opener;
  Click("btPDF");
  EXPECT_EQ(opener.next(), InAppDir(kPresentationFile));
  EXPECT_NE(ReadText(InAppDir(kPresentationFile)).find("Second slide"), std::string::npos);
  Click("btShowBG");
  EXPECT_TRUE(kvfile_exists(InAppDir(kSlideBackgroundFile).c_str()));
  EXPECT_EQ(opener.next(), dir.path());
}

TEST_F(PresentationTabTest, ThePictureOfTheMessageShowsBesideItsText) {
  std::filesystem::copy_file(kivo::test::source_path("data") + "/dia1.bmp", InAppDir("dia1.bmp"));
  kvfile_writetext("<img src=\"dia1.bmp\">\nWith a picture\n<p>\nWithout\n", InAppDir(kImageTextsFile).c_str());
  ImageTexts = {};
  LoadImageTexts();
  LoadImages(false);
  OpenMode(kModePresentation);
  // Points across the middle of the picture's box, left of the editor.
  auto whitePoints = [&] {
    const int y = Page().getValue("yImg") + 70;
    int count = 0;
    for (int x = 120; x <= 280; x += 40) count += ctl().screen_pixel(ScreenX(x), ScreenY(y)) == 0xFFFFFF;
    return count;
  };
  EXPECT_EQ(whitePoints(), 0);
  Click("btNext");
  EXPECT_EQ(whitePoints(), 5);  // a message without a picture leaves the box white
}
