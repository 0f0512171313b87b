// The line among other programs' windows under a real window manager
// (openbox on Xvfb): the reserved strip, windows moved out of it, the tray
// icon of a real notification area, the desktop layer and "show desktop",
// and a click on a headline reaching the opener.
//
// The ticker's headers come before the X11 fixture: Xlib's macros (None,
// Status, Bool) must not meet them.
#include "ticker/content/text_assembly.h"
#include "ticker/core/ticker_text.h"
#include "ticker/core/command_line.h"
#include "ticker/control/desktop_placement.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/app/pointer_handling.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/window/window.h"
#include "support/fake_watcher.h"
#include "toolkit/port/session_bus.h"
#include "toolkit/widgets/views/views.h"
#include "toolkit/port/x11/x11_fixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace kivo::test {
namespace {

using port::Rect;

class PlacementX11 : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFailure()) return;  // no X server (or a required one did not answer)
    kvruntime_reset();
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path(), "-FontDir=" + dir.path()}));
    TickerSettings = TickerSettingsRecord{};
    SetDefaultSettings(TickerSettings, 1920);
    TickerSettings.fontSpec = "Arial,points=14";
    TickerSettings.antialias = 0;
    TickerSettings.lineX = 200;
    TickerSettings.lineY = 300;
    TickerSettings.lineWidth = 800;
    TickerState.line.inTray = false;
    TickerState.main.settingsOpen = false;
    DesktopPlacement = DesktopPlacementRecord{};
    PointerState = PointerStateRecord{};
    ReadInitialWorkArea();
    RetracerInit(0);
    RetracerStop();  // no frames: the tests look at windows, not pixels
  }
  void TearDown() override {
    if (raw_) {
      if (DesktopPlacement.reserved) RestoreWorkArea();
      LeaveTray();
      CloseScrollerWin();
      ClearFonts();
      TickerText = TickerTextRecord{};
      for (::Window w : foreign_) XDestroyWindow(raw_, w);
      XSync(raw_, False);
      if (tray_pid_ > 0) {
        kill(tray_pid_, SIGTERM);
        waitpid(tray_pid_, nullptr, 0);
      }
      // The next test starts without a strip and without "show desktop".
      pump_until([&] { return WorkArea() == InitialWorkArea(); }, 10000);
      kvruntime_reset();
    }
    X11Test::TearDown();
  }

  void OpenLine() {
    LoadCurrentFont(TickerSettings.textColor);
    OpenScrollerWin();
    SuspendScrolling();
    Settle();
  }
  // Dispatches through the toolkit (the line's codes go to its pointer
  // handling, a tray click brings the line back) until `done` or time out.
  bool Run(const std::function<bool()>& done, int timeout_ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      XSync(raw_, False);
      kvpump();
      while (kvqueued()) {
        const int code = kvpollevent();
        if (code == LineWindow.window.trayCode) RestoreFromTray();
        HandleLineEvent(code);
      }
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      usleep(10000);
    }
  }
  void Settle(int ms = 300) {
    Run([] { return false; }, ms);
  }

  Rect WorkArea() { return backend().desktop().work_area(); }
  ::Window Line() { return ::Window(LineWindow.window.llwin.handle); }
  Rect Outer(::Window w) {
    for (const auto& t : backend().desktop().top_levels())
      if (t.id == port::WindowId(w)) return t.rect;
    return {};
  }
  bool Viewable(::Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(raw_, w, &a) && a.map_state == IsViewable;
  }

  // Another program's window, managed by the window manager.
  ::Window Foreign(int x, int y, int w, int h, const std::string& title) {
    const ::Window id = create_foreign(x, y, w, h, title);
    foreign_.push_back(id);
    Run([&] { return Outer(id).width > 0 && Viewable(id); });
    return id;
  }
  // Asks the window manager to maximise a window (as its title bar would).
  void Maximise(::Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = atom("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // add
    e.xclient.data.l[1] = long(atom("_NET_WM_STATE_MAXIMIZED_VERT"));
    e.xclient.data.l[2] = long(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    e.xclient.data.l[3] = 1;
    XSendEvent(raw_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(raw_, False);
  }
  void ShowDesktop(bool on) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = root_;
    e.xclient.message_type = atom("_NET_SHOWING_DESKTOP");
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;
    XSendEvent(raw_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(raw_, False);
  }

  // Starts a program of the system (the notification area); false when it
  // is not installed.
  bool Start(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return posix_spawnp(&tray_pid_, args[0], nullptr, nullptr, args.data(), environ) == 0;
  }
  // Starts trayer as the XEmbed notification area and waits until it owns
  // the tray selection.
  void StartTrayer() {
    ASSERT_TRUE(Start({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
                       "--SetDockType", "true", "--SetPartialStrut", "false", "--expand", "true"}))
        << "trayer is not installed (tools/packages/desktop-tests.txt)";
    ASSERT_TRUE(Run([&] { return XGetSelectionOwner(raw_, atom("_NET_SYSTEM_TRAY_S0")) != None; }, 10000))
        << "the notification area did not start";
  }
  // The window of our tray icon once the tray has embedded it, None before.
  ::Window EmbeddedIcon(::Window parent) {
    ::Window root_return = None, parent_return = None, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(raw_, parent, &root_return, &parent_return, &children, &n)) return None;
    ::Window found = None;
    for (unsigned i = 0; i < n && found == None; ++i) {
      if (parent != root_ && !longs(children[i], "_XEMBED_INFO").empty() && Viewable(children[i]))
        found = children[i];
      else
        found = EmbeddedIcon(children[i]);
    }
    if (children) XFree(children);
    return found;
  }

  TempDir dir;
  std::vector<::Window> foreign_;
  pid_t tray_pid_ = 0;
};

TEST_F(PlacementX11, MaximisedWindowStopsShortOfTheStripUntilItIsGivenBack) {
  const Rect initial = InitialWorkArea();
  TickerSettings.fixBottom = 1;
  TickerSettings.resizeDesktop = 1;
  OpenLine();
  const int top = TickerSettings.lineY;
  ASSERT_EQ(top, initial.y + initial.height - LineHeight());
  ReserveWorkArea(true);
  EXPECT_TRUE(Run([&] { return WorkArea().y + WorkArea().height == top; })) << WorkArea().height;

  const ::Window other = Foreign(100, 100, 600, 400, "editor");
  Maximise(other);
  // Maximised, it fills the work area down to the strip and no further.
  EXPECT_TRUE(Run([&] {
    const Rect o = Outer(other);
    return o.height > 600 && o.y + o.height <= top && o.y + o.height > top - 10;
  })) << "the maximised window ends at " << Outer(other).y + Outer(other).height << ", the strip starts at " << top;

  RestoreWorkArea();
  EXPECT_TRUE(Run([&] { return WorkArea() == initial; }));
  EXPECT_TRUE(Run([&] { return Outer(other).y + Outer(other).height > top; }))
      << "the maximised window grows into the freed strip";
}

TEST_F(PlacementX11, WindowsOverlappingTheStripAreMovedOut) {
  TickerSettings.fixTop = 1;
  TickerSettings.resizeDesktop = 1;
  TickerSettings.lineY = 0;
  OpenLine();
  const ::Window overlapping = Foreign(300, 5, 500, 300, "overlapping");
  const ::Window clear = Foreign(900, 400, 300, 200, "clear of the strip");
  const Rect before = Outer(clear);
  ReserveWorkArea(true);
  const int strip = DesktopPlacement.reservedTop;
  ASSERT_GT(strip, 20);
  EXPECT_TRUE(Run([&] { return Outer(overlapping).y >= strip; })) << Outer(overlapping).y << " " << strip;
  EXPECT_LE(Outer(overlapping).y, strip + 4);
  EXPECT_EQ(Outer(clear), before);
  std::ifstream log(InAppData("vabrel.log"));
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("move window: \"overlapping\""), std::string::npos) << text.str();
}

// The test runs on a private session bus where no panel serves the
// StatusNotifierWatcher: hiding to the tray then takes the XEmbed
// notification area of the X server.
TEST_F(PlacementX11, TrayIconOfARealNotificationAreaBringsTheLineBack) {
  port::SessionBus& bus = kvsession_bus();
  std::string reason;
  ASSERT_TRUE(bus.connect(&reason)) << "no session bus (the test runs under tools/with-dbus): " << reason;
  ASSERT_FALSE(bus.name_has_owner("org.kde.StatusNotifierWatcher"));
  StartTrayer();
  if (HasFatalFailure()) return;
  OpenLine();
  ASSERT_TRUE(HideToTray(false));
  EXPECT_TRUE(TickerState.line.inTray);
  EXPECT_TRUE(Run([&] { return !Viewable(Line()); }));
  ::Window icon = None;
  ASSERT_TRUE(Run([&] { return (icon = EmbeddedIcon(root_)) != None; })) << "no icon in the tray";
  int x = 0, y = 0;
  ::Window child = None;
  XTranslateCoordinates(raw_, icon, root_, 4, 4, &x, &y, &child);
  click(x, y);
  EXPECT_TRUE(Run([&] { return !TickerState.line.inTray && Viewable(Line()); })) << "the line did not come back";
  EXPECT_EQ(EmbeddedIcon(root_), ::Window(None)) << "the icon stays in the tray";
}

// The same desktop with a panel's watcher on the bus: the icon is an item
// on the bus, the XEmbed area stays empty, and the item's Activate brings
// the line back.
TEST_F(PlacementX11, WithAWatcherOnTheBusTheXEmbedAreaStaysEmpty) {
  StartTrayer();
  if (HasFatalFailure()) return;
  FakeWatcher watcher;
  OpenLine();
  ASSERT_TRUE(HideToTray(false));
  ASSERT_TRUE(Run([&] {
    watcher.Process();
    return !watcher.items.empty();
  })) << "no item registered with the watcher";
  Settle();
  EXPECT_EQ(EmbeddedIcon(root_), ::Window(None)) << "an icon in the XEmbed area as well";
  EXPECT_FALSE(Viewable(Line()));
  ASSERT_TRUE(watcher.CallItem(watcher.items[0], "Activate"));
  EXPECT_TRUE(Run([&] {
    watcher.Process();
    return !TickerState.line.inTray && Viewable(Line());
  })) << "the line did not come back";
}

TEST_F(PlacementX11, DesktopLayerLineStaysVisibleWhenTheDesktopIsShown) {
  TickerSettings.stayOnDesktop = 1;
  TickerSettings.alwaysOnTop = 0;
  OpenLine();
  const ::Window other = Foreign(600, 200, 400, 300, "a window");
  auto keep = [&] {
    KeepOnDesktop();
    return false;
  };
  Run(keep, 300);
  ShowDesktop(true);
  EXPECT_TRUE(Run([&] {
    KeepOnDesktop();
    return !Viewable(other);
  })) << "the window manager did not show the desktop";
  Run(keep, 500);
  EXPECT_TRUE(Viewable(Line()));
  const Rect client = windows().client_rect(LineWindow.window.llwin.handle);
  EXPECT_EQ(backend().desktop().window_at(client.x + 5, client.y + 5), port::WindowId(Line()));
  ShowDesktop(false);
  EXPECT_TRUE(Run([&] { return Viewable(other); }));
  // Below normal windows: the other window covers the line where they meet.
  EXPECT_EQ(backend().desktop().window_at(650, 310), port::WindowId(other));
}

TEST_F(PlacementX11, AClickOnAHeadlineHandsExactlyItsLinkToTheOpener) {
  const std::string script = dir.file("opener.sh"), record = dir.file("opened.txt");
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\" >> '" << record << "'; done\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  setenv("KIVO_OPENER", script.c_str(), 1);
  TickerSettings.dontStopMouse = 0;  // a click opens the link instead of pausing
  OpenLine();
  const std::string text = "Hello world";
  TickerText.Reserve(int(text.size()) + 1);
  for (size_t i = 0; i < text.size(); ++i) TickerText.codes[i] = uint16_t(text[i]);
  for (size_t i = 6; i < text.size(); ++i) TickerText.link[i] = 1;
  LinkTable.urls = {"https://example.org/news?id=1&x=$(touch pwned) -v"};
  TextAssembly.origin = TextOrigin::web;
  ScrollPosition = 0;
  TakeFrameParameters();
  int x = 0;
  for (int i = 0; i < 7; ++i) x += FontSlots[0].widths[uint8_t(text[size_t(i)])];
  const Rect client = windows().client_rect(LineWindow.window.llwin.handle);
  click(client.x + x + 2, client.y + client.height / 2);
  std::string opened;
  EXPECT_TRUE(Run([&] {
    std::ifstream in(record);
    std::stringstream s;
    s << in.rdbuf();
    opened = s.str();
    return !opened.empty();
  }));
  unsetenv("KIVO_OPENER");
  LinkTable.urls.clear();
  EXPECT_EQ(opened, "https://example.org/news?id=1&x=$(touch pwned) -v|");
  EXPECT_FALSE(std::ifstream(dir.file("pwned")).good());
}

}  // namespace
}  // namespace kivo::test
