// The position window: the user moves and sizes the slide with it.
#include <algorithm>

#include "ticker/core/cross_calls.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/retracer.h"
#include "ticker/display/slide_show.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/desktop.h"

namespace {

constexpr const char* kPageEnglish =
    "<big><big><b>Set Position and Size of the \"Slide\".</b><small><small>\n\n"
    "Move and resize this window to the desired position and size. The slide will be adapted to this size, "
    "without deforming.\n\n"
    "Current: x=%d y=%d           Size %d x %d Pixel.\n\n"
    "<y=80%><save=ySwitches>\n<button=btOK,OK,xs=30%,x=25%><button=btCancel,Cancel,x=75%,xs=30%>";
constexpr const char* kPageGerman =
    "<big><big><b>Position und Gr\xF6\xDF" "e des \"Dias\" einstellen.</b><small><small>\n\n"
    "Verschieben Sie dieses Fenster und ziehen Sie es auf die gew\xFCnschte Position und Gr\xF6\xDF" "e. "
    "Das Dia wird dieser Gr\xF6\xDF" "e angepasst, ohne verzerrt zu werden.\n\n"
    "Aktuell: x=%d y=%d           Gr\xF6\xDF" "e %d x %d Pixel.\n\n"
    "<y=80%><save=ySwitches>\n<button=btOK,OK,xs=30%,x=25%><button=btCancel,Abbrechen,x=75%,xs=30%>";

void SetSlide(const SlideRectangle& r) {
  TickerSettingsRecord& s = TickerSettings;
  s.slideX = r.x;
  s.slideY = r.y;
  s.slideWidth = r.width;
  s.slideHeight = r.height;
}

void FillPositionPage() {
  const TickerSettingsRecord& s = TickerSettings;
  SlideShow.positionWindow.standardView().makeStandard();
  SlideShow.positionWindow.clear(0xFFFFC0);
  SlideShow.positionPage.layout(s.language == 1 ? kPageGerman : kPageEnglish, s.slideX, s.slideY, s.slideWidth,
                                s.slideHeight);
  SlideShow.positionWindow.update();
}

// The y of the row of buttons in the page.
int ButtonRowY() {
  for (const kvGUIEntry& e : SlideShow.positionPage.entries())
    if (e.inUse && e.name == "ySwitches") return e.saved;
  return SlideShow.positionWindow.usableHeight();
}

void ClosePositionWindow() {
  SlideShow.positionWindow.close();
  SlideShow.positionOpen = false;
  SlideShow.dragging = false;
  kvllgui_releasecapture();
}

// The slide under the window's client area, relative to the display.
void TakeSlideFromWindow() {
  kvllgui_window* w = &SlideShow.positionWindow.llwin;
  SlideRectangle r;
  r.x = kvllgui_clientx(w) - DisplayOriginX();
  r.y = kvllgui_clienty(w) - DisplayOriginY();
  r.width = w->pxmap.width;
  r.height = w->pxmap.height;
  SetSlide(r);
}

bool PointerOnScreen(int& x, int& y) { return kivo::port::backend().desktop().pointer_position(x, y); }

}  // namespace

void OpenPositionWindow() {
  const SlideRectangle r = CurrentSlide();
  const int x = DisplayOriginX() + r.x, y = DisplayOriginY() + r.y;
  SlideShow.positionOpen = SlideShow.positionWindow.create(
      "%s,resize,x=%d,y=%d,xs=%d,ys=%d,modal,noquit,nosysmenu,bgcolor=ffffc0",
      TickerSettings.language == 1 ? "Dia" : "Slide", x, y, std::max(1, r.width), std::max(1, r.height));
  if (!SlideShow.positionOpen) return;
  // The client area lies over the slide, whatever frame the window has.
  kvllgui_window* w = &SlideShow.positionWindow.llwin;
  const int dx = x - kvllgui_clientx(w), dy = y - kvllgui_clienty(w);
  if (dx || dy) kvllgui_move(w, w->x + dx, w->y + dy);
  FillPositionPage();
}

void HandlePositionEvent(int code) {
  if (!SlideShow.positionOpen) return;
  kvWindow& w = SlideShow.positionWindow;
  if (code == w.resizedCode || code == w.movedCode) {
    TakeSlideFromWindow();
    PaintSlideBackground();
    FillPositionPage();
    return;
  }
  if (SlideShow.positionPage.isControlEvent(code, "btOK")) {
    const SlideRectangle r = KeepSlideOnScreen(CurrentSlide(), std::max(1, Retracer.screenWidth.load()),
                                               std::max(1, Retracer.screenHeight.load()));
    SetSlide(r);
    ClosePositionWindow();
    PaintSlideBackground();
    if (CrossCalls.loadPictures) CrossCalls.loadPictures(false);  // the pictures fitted to the new slide
    TickerState.main.slideState = kSlideStart;
    return;
  }
  if (SlideShow.positionPage.isControlEvent(code, "btCancel")) {
    SetSlide(SlideShow.saved);
    ClosePositionWindow();
    PaintSlideBackground();
    TickerState.main.slideState = kSlideStart;
    return;
  }
  if (code == w.codes[1] && w.pointerY() < ButtonRowY()) {
    if (!PointerOnScreen(SlideShow.pressX, SlideShow.pressY)) return;
    SlideShow.dragging = true;
    kvllgui_capture(&w.llwin);
    return;
  }
  if (code == w.codes[2]) {
    SlideShow.dragging = false;
    kvllgui_releasecapture();
    return;
  }
  if (code == w.codes[9] && SlideShow.dragging) {
    int x, y;
    if (!PointerOnScreen(x, y) || (x == SlideShow.pressX && y == SlideShow.pressY)) return;
    const int dx = x - SlideShow.pressX, dy = y - SlideShow.pressY;
    TickerSettings.slideX += dx;
    TickerSettings.slideY += dy;
    SlideShow.pressX = x;
    SlideShow.pressY = y;
    kvllgui_move(&w.llwin, w.llwin.x + dx, w.llwin.y + dy);
    PaintSlideBackground();
    FillPositionPage();
  }
}
