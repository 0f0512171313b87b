#include "ticker/settings/settings_window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ticker/core/cross_calls.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/control/settings_file.h"
#include "ticker/control/shutdown.h"
#include "ticker/control/settings_window_calls.h"
#include "ticker/core/state.h"
#include "ticker/core/status.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "ticker/display/slide_show.h"
#include "ticker/settings/help_tab.h"
#include "ticker/control/line_effects.h"
#include "ticker/settings/messages_tab.h"
#include "ticker/settings/password_prompt.h"
#include "ticker/settings/settings_tab.h"
#include "ticker/settings/settings_text.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/desktop.h"
#include "toolkit/port/monitors.h"
#include "toolkit/port/system_info.h"
#include "toolkit/port/windows.h"

SettingsWindowRecord& SettingsWindow = *new SettingsWindowRecord;

namespace {

using kivo::port::Rect;

constexpr int kScrollBarMargin = 20;        // presses this near the right edge are the scroll bar's
// A window found this close to where the program put it was not moved.
constexpr int kPlaceSlack = 2;
constexpr int kParkedFarAway = -10000;

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// The window's frame as the desktop has it: its corner is where a window
// is created or moved to.
Rect OuterRect(kvWindow& win) { return kivo::port::backend().windows().outer_rect(win.llwin.handle); }
int OuterX(kvWindow& win) { return OuterRect(win).x; }
int OuterY(kvWindow& win) { return OuterRect(win).y; }

void ShowStatusText(const std::string& text) { SettingsWindow.window->setStatusText(0, "%s", text.c_str()); }

SettingsPlaceInput CurrentPlaceInput() {
  SettingsPlaceInput in;
  in.screenWidth = kvsetting("screenxs");
  in.screenHeight = kvsetting("screenys");
  in.maxWindowHeight = kvsetting("maxwindowys");
  const kivo::port::Rect area = kivo::port::backend().desktop().work_area();
  in.workAreaBottom = area.y + area.height;
  in.lineOnPrimary = Retracer.currentDisplay <= 1;
  in.lineY = TickerSettings.lineY;
  in.lineHeight = LineHeight();
  in.yOffset = TickerSettings.yOffset;
  in.slaveMode = TickerState.main.slaveMode;
  // The desktop's own frame: with a fixed allowance a window at the bottom
  // of the work area reached below the screen where caption, borders and
  // status bar are larger than that.
  in.frameAllowance = kvsetting("windowcaptionheight") + kvsetting("windowbordersize") + kvsetting("windowbottomsize") +
                       guimetrics("statusbarheight");
  return in;
}

Rect Intersection(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The usable part of the display under a screen point (the primary one when
// none is there): the work area where it covers that display, otherwise
// the whole display.
Rect UsableAreaAt(int x, int y) {
  const std::vector<kivo::port::MonitorInfo> monitors = kivo::port::backend().monitors().list();
  Rect bounds = {0, 0, kvsetting("screenxs"), kvsetting("screenys")};
  if (!monitors.empty()) bounds = monitors.front().bounds;
  for (const kivo::port::MonitorInfo& m : monitors)
    if (m.bounds.contains(x, y)) {
      bounds = m.bounds;
      break;
    }
  const Rect usable = Intersection(bounds, kivo::port::backend().desktop().work_area());
  return usable.width > 0 && usable.height > 0 ? usable : bounds;
}

// A window the user placed opens where it was left, wholly on its display
// and beside a docked line.
void KeepUserPlaceInSight() {
  SettingsWindowRecord& w = SettingsWindow;
  SettingsKeepInput in;
  in.x = w.x;
  in.y = w.y;
  in.outerWidth = w.width + 2 * kvsetting("windowbordersize");
  in.outerHeight = w.height + CurrentPlaceInput().frameAllowance;
  in.area = UsableAreaAt(w.x + in.outerWidth / 2, w.y + in.outerHeight / 2);
  if (LineWindow.open && (TickerSettings.fixTop || TickerSettings.fixBottom)) {
    const Rect line = kivo::port::backend().windows().outer_rect(LineWindow.window.llwin.handle);
    if (Intersection(line, in.area).width > 0) {
      in.lineTop = line.y;
      in.lineBottom = line.y + line.height;
    }
  }
  const SettingsPlace p = KeepSettingsWindowOnScreen(in);
  w.x = p.x;
  w.y = p.y;
}

// A move report: where the window is now, unless parked far off the screen
// (some desktops do that with minimised windows).
void NoteMoved() {
  SettingsWindowRecord& w = SettingsWindow;
  const Rect outer = OuterRect(*w.window);
  if (outer.width <= 0 || outer.x <= kParkedFarAway) return;
  w.seenX = outer.x;
  w.seenY = outer.y;
}

// A window found away from where the program put it was moved by the user
// (with the window manager's title bar): its place is kept from now on.
// The window manager reports such moves like its own placement right after
// a window appears, so the place is compared when the window closes: where
// it is then, or for a minimised window where it was last seen.
void TakeUserPlace(bool minimised) {
  SettingsWindowRecord& w = SettingsWindow;
  if (!minimised) NoteMoved();
  if (std::abs(w.seenX - w.shownX) <= kPlaceSlack && std::abs(w.seenY - w.shownY) <= kPlaceSlack) return;
  w.x = w.seenX;
  w.y = w.seenY;
  w.userPlaced = true;
}

// The main tab bar, or in slave mode only the font.
std::string PageHeader(bool german) {
  if (TickerState.main.slaveMode) return "<y=10><font=arial16>\n";
  return "<y=10><font=arial18><b><tabbar=MainTab,x=0,xs=100%,style=2,tabs=" +
         Say(german, "Messages|Settings|Help & Info", "Meldungen|Einstellungen|Hilfe & Info") +
         "></b><font=arial16>\n";
}

std::string TabMarkup(int tab, bool german, int windowHeight) {
  switch (tab) {
    case kTabMessages: return MessagesTabMarkup(german);
    case kTabSettings: return SettingsTabMarkup(german, SettingsWindow.settingsPage);
    default: return HelpTabMarkup(german, windowHeight);
  }
}

void AfterLayout(int tab) {
  kvGUIScript& page = *SettingsWindow.page;
  switch (tab) {
    case kTabMessages: MessagesTabAfterLayout(page); break;
    case kTabSettings: SettingsTabAfterLayout(page); break;
    default: HelpTabAfterLayout(page); break;
  }
}

// The height a "ysize=N" tag of the page asks for, 0 when none.
int RequestedPageHeight(const std::string& markup) {
  const size_t at = markup.find("ysize=");
  return at == std::string::npos ? 0 : std::atoi(markup.c_str() + at + 6);
}

void CreateWindow(bool german) {
  SettingsWindowRecord& w = SettingsWindow;
  const std::string title =
      SettingsWindowTitle(german, TickerState.main.secondInstance, TickerSettings.start2ndLine != 0);
  w.window = std::make_unique<kvWindow>();
  w.page = std::make_unique<kvGUIScript>();
  w.window->create("%s,x=%d,y=%d,xs=%d,ys=%d,bgcolor=white,%s,noclose,noquit,statusbar,resize", title.c_str(), w.x,
                  w.y, w.width, w.height, "");
  // A tiling desktop gives the window a size of its own: the page is laid
  // out for that one.
  w.width = w.window->width;
  w.height = w.window->height - w.window->statusHeight;
  w.window->setStatusLayout("90,10");
  w.window->setStatusText(1, "Version %s", kSettingsVersion);
  w.shownX = w.seenX = w.x;
  w.shownY = w.seenY = w.y;
  TickerState.main.settingsOpen = true;
  SetStatusBarOutput(&ShowStatusText);
}

void LayOutPage() {
  SettingsWindowRecord& w = SettingsWindow;
  const bool german = GermanTexts();
  const int tab = TickerState.main.settingsTab;
  std::string markup = PageHeader(german);
  if (TickerState.main.slaveMode && tab == kTabSettings)
    markup += Say(german, "No settings are available in this mode.", "In diesem Modus sind keine Einstellungen möglich.");
  else
    markup += TabMarkup(tab, german, w.height);

  kvWindow& win = *w.window;
  win.freeze();
  // The page is as wide as the view, less the vertical scroll bar when the
  // view shows one for it. Taken from the view, not from the page before:
  // each rebuild would otherwise narrow the page by a scroll bar's width,
  // and the view would show it centred further and further right.
  const kvView& view = win.standardView();
  const int pageHeight = std::max(view.height, RequestedPageHeight(markup));
  win.setPageSize(view.width, pageHeight, true, false);
  if (view.showsVertical) win.setPageSize(view.width - view.vbar.width, pageHeight, true, false);
  win.clear(0xFFFFFF);
  win.makeCurrentViewStandard();
  w.page->layoutGrey(markup.c_str());
  ++w.layouts;
  w.page->setValue("MainTab", tab);
  if (!(TickerState.main.slaveMode && tab == kTabSettings)) AfterLayout(tab);
  win.update();
  win.thaw(true);
}

// Closes the window (being minimised, or on purpose); a place the user
// moved it to is kept.
// The window's pages went with it; their fonts go too unless another page
// (the slide show's) is on the screen, and the heap gives the freed memory
// back. The next opening parses the fonts again (a few milliseconds).
void ReleaseWindowMemory() {
  if (kvguiscript_pages_laid_out() == 0) kvfont_unloadfamilies();
  kivo::port::backend().system_info().return_free_memory();
}

void CloseForGood(bool minimised = false) {
  SettingsWindowRecord& w = SettingsWindow;
  TakeUserPlace(minimised);
  w.closing = true;
  w.page.reset();  // its controls go while their window is still there
  w.window->close();
  w.window.reset();
  w.closing = false;
  TickerState.main.settingsOpen = false;
  SetStatusBarOutput(nullptr);
  ReleaseWindowMemory();
}

void HandleCloseButton() {
  if (TickerState.main.secondInstance || TickerSettings.closeAction == 1) {
    closeSettingsWindow();
    ShowLineAgain();
    return;
  }
  CloseSlideWindow();
  closeSettingsWindow();
  QuitTicker(false);  // saves the settings first
}

void HandleMinimised() {
  CloseForGood(true);
  ShowLineAgain();
  // The main loop opens the slide-show window again.
  if (TickerSettings.messageMode == kModePresentation) TickerState.handOver.slideRequest = true;
}

void HandleResized() {
  SettingsWindowRecord& w = SettingsWindow;
  if (w.closing || !TickerState.main.settingsOpen) return;
  kvWindow& win = *w.window;
  w.x = OuterX(win);
  w.y = OuterY(win);
  w.width = std::max(kSettingsMinWidth, win.width);
  w.height = std::max(kSettingsMinHeight, win.height - win.statusHeight);
  w.userPlaced = true;
  // Where the window system sizes windows (a tiling compositor) a new
  // window would only get the same size again, and the input that comes
  // while one window goes and the next appears would be lost: the page is
  // laid out anew in this window.
  if (kivo::port::backend().capabilities().window_system_sizes) {
    LayOutPage();
    return;
  }
  CloseForGood();
  openSettingsWindow(false);
}

// Left press on the empty page starts a drag; moves drag the window.
bool HandlePointer(int code) {
  SettingsWindowRecord& w = SettingsWindow;
  kvWindow& win = *w.window;
  if (code == win.codes[2]) {
    w.dragging = 0;
    return true;
  }
  if (code == win.codes[1]) {
    if (win.standardView().focusRegion < 0 && win.pointerX() < win.usableWidth() - kScrollBarMargin) {
      w.dragging = 10;
      w.dragX = win.pointerX();
      w.dragY = win.pointerY();
    }
    return true;
  }
  if (code == win.codes[9]) {
    if (!w.dragging) return true;
    const int dx = win.pointerX() - w.dragX, dy = win.pointerY() - w.dragY;
    if (std::abs(dx) > kDragThreshold || std::abs(dy) > kDragThreshold) {
      w.x = OuterX(win) + dx;
      w.y = OuterY(win) + dy;
      win.move(w.x, w.y);
      w.shownX = w.seenX = w.x;
      w.shownY = w.seenY = w.y;
      w.userPlaced = true;
    }
    return true;
  }
  return false;
}

}  // namespace

SettingsPlace PlaceSettingsWindow(const SettingsPlaceInput& in) {
  SettingsPlace p;
  p.width = kSettingsMinWidth;
  const bool kept = in.keptHeight > 0;
  p.height = kept ? in.keptHeight : Clamp(in.maxWindowHeight - 100, 400, 800);
  p.x = (in.screenWidth - p.width) / 2;
  if (!in.lineOnPrimary) {
    p.y = 0;
    if (!kept) p.height = Clamp(in.maxWindowHeight - 50, 400, 800);
  } else {
    const int y0 = (in.screenHeight - (p.height + in.frameAllowance)) / 2;
    const int lineBottom = in.lineY + in.lineHeight + 2 * in.yOffset;
    if (in.lineY < y0) {
      p.y = in.workAreaBottom - (p.height + in.frameAllowance);
      if (p.y < lineBottom) p.y = lineBottom;
    } else if (in.lineY < y0 + p.height + 50) {
      p.y = 0;
    } else {
      p.y = y0;
    }
  }
  if (in.slaveMode) p.height = kSettingsSlaveHeight;
  return p;
}

SettingsPlace KeepSettingsWindowOnScreen(const SettingsKeepInput& in) {
  SettingsPlace p{in.x, in.y, in.outerWidth, in.outerHeight};
  const Rect& a = in.area;
  int top = a.y, bottom = a.y + a.height;
  if (in.lineBottom > in.lineTop) {
    // The side of the line with room for the window, the lower one when
    // the line lies in the upper half.
    if (in.lineTop + in.lineBottom < 2 * a.y + a.height)
      top = std::max(top, in.lineBottom);
    else
      bottom = std::min(bottom, in.lineTop);
  }
  p.x = std::max(a.x, std::min(in.x, a.x + a.width - in.outerWidth));
  p.y = std::max(top, std::min(in.y, bottom - in.outerHeight));
  return p;
}

std::string SettingsWindowTitle(bool german, bool secondInstance, bool startsFurtherLines) {
  std::string title = "Vabrel";
  if (secondInstance)
    title += Say(german, " (2nd instance)", " (weitere Zeile)");
  else if (startsFurtherLines)
    title += Say(german, " (Main instance)", " (Hauptticker)");
  return title;
}

void openSettingsWindow(bool askPassword) {
  SettingsWindowRecord& w = SettingsWindow;
  // Hiding the line to the tray closes this window; a line opened anew
  // gives it the keyboard back.
  SettingsWindowCalls.close = closeSettingsWindow;
  SettingsWindowCalls.raise = [] {
    if (SettingsWindow.window) kvllgui_activate(&SettingsWindow.window->llwin);
  };
  if (TickerState.main.slaveMode && TickerSettings.messageMode != kModeNetwork) return;
  if (askPassword && TickerSettings.passwordOn && !TickerState.main.settingsOpen) {
    if (!AskSettingsPassword(TickerSettings.password, GermanTexts())) {
      ShowLineAgain();
      return;
    }
  }
  // Pictures and help files are named relative to the shipped files.
  std::error_code ec;
  std::filesystem::current_path(DataDir(), ec);
  w.dragging = 0;
  // The slide show covers the primary display: it makes way for the window.
  if (TickerSettings.messageMode == kModePresentation && LineOnPrimaryDisplay()) CloseSlideWindow();
  if (!w.userPlaced) {
    SettingsPlaceInput in = CurrentPlaceInput();
    if (w.placed && !TickerState.main.slaveMode) in.keptHeight = w.height;
    const SettingsPlace p = PlaceSettingsWindow(in);
    if (!w.placed || TickerState.main.slaveMode) {
      w.width = p.width;
      w.height = p.height;
    }
    w.x = p.x;
    w.y = p.y;
    w.placed = true;
  } else if (!TickerState.main.settingsOpen) {
    KeepUserPlaceInSight();
  }
  if (!TickerState.main.settingsOpen) CreateWindow(GermanTexts());
  LayOutPage();
}

void closeSettingsWindow() {
  if (!TickerState.main.settingsOpen) return;
  CloseForGood();
}

void settingsEvent(int code) {
  SettingsWindowRecord& w = SettingsWindow;
  if (!TickerState.main.settingsOpen || code <= 0 || !w.window) return;
  kvWindow& win = *w.window;
  if (HandlePointer(code)) return;
  if (code == win.resizedCode) return HandleResized();
  kvGUIScript& page = *w.page;
  if (page.isControlEvent(code, "MainTab")) {
    TickerState.main.settingsTab = std::max(0, page.getValue("MainTab"));
    openSettingsWindow(false);
    return;
  }
  if (code == win.codes[0]) return HandleCloseButton();
  // Moves are judged when the window closes (TakeUserPlace).
  if (code == win.movedCode) return NoteMoved();
  if (code == win.minimisedCode) return HandleMinimised();
  switch (TickerState.main.settingsTab) {
    case kTabMessages: MessagesTabEvent(page, code); break;
    case kTabSettings:
      if (!TickerState.main.slaveMode) SettingsTabEvent(page, code);
      break;
    default: HelpTabEvent(page, code); break;
  }
}

void OpenSettingsFromLine() {
  closeSettingsWindow();
  openSettingsWindow(true);
}

void ReopenSettingsWindow() {
  if (!TickerState.main.settingsOpen) return;
  closeSettingsWindow();
  openSettingsWindow(false);
}

void OpenSettingsHelp() {
  TickerState.main.settingsTab = kTabHelp;
  openSettingsWindow(false);
}

void ResetSettingsWindowSize() {
  SettingsWindow.width = kSettingsMinWidth;
  SettingsWindow.height = kSettingsMinHeight;
  SettingsWindow.placed = true;
  closeSettingsWindow();
  openSettingsWindow(false);
}

bool SaveSettingsWindowImage(const char* file) {
  if (!TickerState.main.settingsOpen) return false;
  return SettingsWindow.window->savePage(file);
}

void RedrawSettingsStatusBar() {
  if (TickerState.main.settingsOpen) SettingsWindow.window->status.draw();
}

void SetSettingsControl(const char* name, int value) {
  if (TickerState.main.settingsOpen) SettingsWindow.page->setValue(name, value);
}

bool SettingsPageShown(int page) {
  return TickerState.main.settingsOpen && TickerState.main.settingsTab == kTabSettings && SettingsWindow.settingsPage == page;
}

namespace {

// The slide-show window opens the settings through this.
[[maybe_unused]] const bool openSettingsFromLineConnected = [] {
  CrossCalls.openSettingsFromLine = OpenSettingsFromLine;
  return true;
}();

}  // namespace
