#include "ticker/settings/settings_window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/settings_file.h"
#include "ticker/core/shutdown.h"
#include "ticker/core/state.h"
#include "ticker/core/status.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "ticker/display/slide_show.h"
#include "ticker/settings/help_tab.h"
#include "ticker/settings/line_effects.h"
#include "ticker/settings/messages_tab.h"
#include "ticker/settings/password_prompt.h"
#include "ticker/settings/settings_tab.h"
#include "ticker/settings/settings_text.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/desktop.h"

SettingsWindowRecord& SettingsWindow = *new SettingsWindowRecord;

namespace {

constexpr int kScrollBarMargin = 20;        // presses this near the right edge are the scroll bar's

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// The outer top-left corner of the window from its client area.
int OuterX(kvWindow& win) { return kvllgui_clientx(&win.llwin) - kvsetting("windowbordersize"); }
int OuterY(kvWindow& win) {
  return kvllgui_clienty(&win.llwin) - kvsetting("windowcaptionheight") - kvsetting("windowbordersize");
}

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
  in.slaveMode = TickerState.slaveMode;
  // The desktop's own frame: with a fixed allowance a window at the bottom
  // of the work area reached below the screen where caption, borders and
  // status bar are larger than that.
  in.frameAllowance = kvsetting("windowcaptionheight") + kvsetting("windowbordersize") + kvsetting("windowbottomsize") +
                       guimetrics("statusbarheight");
  return in;
}

// The main tab bar, or in slave mode only the font.
std::string PageHeader(bool german) {
  if (TickerState.slaveMode) return "<y=10><font=arial16>\n";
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
      SettingsWindowTitle(german, TickerState.secondInstance, TickerSettings.start2ndLine != 0);
  w.window = std::make_unique<kvWindow>();
  w.page = std::make_unique<kvGUIScript>();
  w.window->create("%s,x=%d,y=%d,xs=%d,ys=%d,bgcolor=white,%s,noclose,noquit,statusbar,resize", title.c_str(), w.x,
                  w.y, w.width, w.height, "");
  w.window->setStatusLayout("90,10");
  w.window->setStatusText(1, "Version %s", kSettingsVersion);
  TickerState.settingsOpen = true;
  SetStatusBarOutput(&ShowStatusText);
}

void LayOutPage() {
  SettingsWindowRecord& w = SettingsWindow;
  const bool german = GermanTexts();
  const int tab = TickerState.settingsTab;
  std::string markup = PageHeader(german);
  if (TickerState.slaveMode && tab == kTabSettings)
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
  if (!(TickerState.slaveMode && tab == kTabSettings)) AfterLayout(tab);
  win.update();
  win.thaw(true);
}

void CloseForGood() {
  SettingsWindowRecord& w = SettingsWindow;
  w.closing = true;
  w.page.reset();  // its controls go while their window is still there
  w.window->close();
  w.window.reset();
  w.closing = false;
  TickerState.settingsOpen = false;
  SetStatusBarOutput(nullptr);
}

void HandleCloseButton() {
  if (TickerState.secondInstance || TickerSettings.closeAction == 1) {
    closeSettingsWindow();
    ShowLineAgain();
    return;
  }
  CloseSlideWindow();
  closeSettingsWindow();
  QuitTicker(false);  // saves the settings first
}

void HandleMinimised() {
  closeSettingsWindow();
  ShowLineAgain();
  // The main loop opens the slide-show window again.
  if (TickerSettings.messageMode == kModePresentation) TickerState.slideRequest = true;
}

void HandleResized() {
  SettingsWindowRecord& w = SettingsWindow;
  if (w.closing || !TickerState.settingsOpen) return;
  kvWindow& win = *w.window;
  w.x = OuterX(win);
  w.y = OuterY(win);
  w.width = std::max(kSettingsMinWidth, win.width);
  w.height = std::max(kSettingsMinHeight, win.height - win.statusHeight);
  w.userPlaced = true;
  CloseForGood();
  openSettingsWindow(false);
}

void HandleMoved() {
  SettingsWindowRecord& w = SettingsWindow;
  const int x = OuterX(*w.window);
  if (x < -99) return;  // minimised windows are moved far away
  w.x = x;
  w.y = OuterY(*w.window);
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
  p.height = Clamp(in.maxWindowHeight - 100, 400, 800);
  p.x = (in.screenWidth - p.width) / 2;
  if (!in.lineOnPrimary) {
    p.y = 0;
    p.height = Clamp(in.maxWindowHeight - 50, 400, 800);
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
  if (TickerState.slaveMode && TickerSettings.messageMode != kModeNetwork) return;
  if (askPassword && TickerSettings.passwordOn && !TickerState.settingsOpen) {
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
    const SettingsPlace p = PlaceSettingsWindow(CurrentPlaceInput());
    if (!w.placed || TickerState.slaveMode) {
      w.width = p.width;
      w.height = p.height;
    }
    w.x = p.x;
    w.y = p.y;
    w.placed = true;
  }
  if (!TickerState.settingsOpen) CreateWindow(GermanTexts());
  LayOutPage();
}

void closeSettingsWindow() {
  if (!TickerState.settingsOpen) return;
  CloseForGood();
}

void settingsEvent(int code) {
  SettingsWindowRecord& w = SettingsWindow;
  if (!TickerState.settingsOpen || code <= 0 || !w.window) return;
  kvWindow& win = *w.window;
  if (HandlePointer(code)) return;
  if (code == win.resizedCode) return HandleResized();
  kvGUIScript& page = *w.page;
  if (page.isControlEvent(code, "MainTab")) {
    TickerState.settingsTab = std::max(0, page.getValue("MainTab"));
    openSettingsWindow(false);
    return;
  }
  if (code == win.codes[0]) return HandleCloseButton();
  if (code == win.movedCode) return HandleMoved();
  if (code == win.minimisedCode) return HandleMinimised();
  switch (TickerState.settingsTab) {
    case kTabMessages: MessagesTabEvent(page, code); break;
    case kTabSettings:
      if (!TickerState.slaveMode) SettingsTabEvent(page, code);
      break;
    default: HelpTabEvent(page, code); break;
  }
}

void OpenSettingsFromLine() {
  closeSettingsWindow();
  openSettingsWindow(true);
}

void ReopenSettingsWindow() {
  if (!TickerState.settingsOpen) return;
  closeSettingsWindow();
  openSettingsWindow(false);
}

void OpenSettingsHelp() {
  TickerState.settingsTab = kTabHelp;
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
  if (!TickerState.settingsOpen) return false;
  return SettingsWindow.window->savePage(file);
}

void RedrawSettingsStatusBar() {
  if (TickerState.settingsOpen) SettingsWindow.window->status.draw();
}

void SetSettingsControl(const char* name, int value) {
  if (TickerState.settingsOpen) SettingsWindow.page->setValue(name, value);
}

bool SettingsPageShown(int page) {
  return TickerState.settingsOpen && TickerState.settingsTab == kTabSettings && SettingsWindow.settingsPage == page;
}
