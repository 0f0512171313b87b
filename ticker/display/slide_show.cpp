// The slide-show window and its blind effect.
#include "ticker/display/slide_show.h"

#include <algorithm>
#include <cstdio>

#include "ticker/core/image_table.h"
#include "ticker/core/picture_convert.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/cross_calls.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/synthetic_input.h"

SlideShowRecord& SlideShow = *new SlideShowRecord;

namespace {

int ScreenWidth() { return std::max(1, Retracer.screenWidth.load()); }
int ScreenHeight() { return std::max(1, Retracer.screenHeight.load()); }
bool OnPrimaryDisplay() { return TickerSettings.displayIndex == 0; }

kvpxmap* Page() { return SlideShow.window.standardView().page(); }

// Builds the picture to reveal: the slide in its background colour with the
// picture the line asked for in its middle (scaled to the slide already).
void MakeSlidePicture() {
  const SlideRectangle r = CurrentSlide();
  kvImage& slide = SlideShow.slide;
  if (!slide.create("server,xs=%d,ys=%d,nostdout", std::max(1, r.width), std::max(1, r.height))) return;
  kvpxmap_clear(&slide, SlideShow.backgroundColour);
  const ImageEntry* e = ImageAt(TickerState.frame.slideImage);
  if (!PictureReady(e)) return;
  kvpxmap* picture = const_cast<kvImage*>(&e->picture);
  kvpxmap_merge4(&slide, picture, (r.width - picture->width) / 2, (r.height - picture->height) / 2, 0, 0,
                 picture->width, picture->height, 0);
}

// Copies kBlindRowsPerStep rows of every band, from the reveal offset on.
void RevealRows() {
  const SlideRectangle r = CurrentSlide();
  kvpxmap* page = Page();
  if (!page || !SlideShow.slide.data) return;
  for (int band = 0; band <= r.height / kBlindBand; ++band) {
    const int row = band * kBlindBand + SlideShow.revealOffset;
    const int rows = std::min(kBlindRowsPerStep, SlideShow.slide.height() - row);
    if (rows <= 0) continue;
    kvpxmap_merge4(page, &SlideShow.slide, r.x, r.y + row, 0, row, SlideShow.slide.width(), rows, 0);
  }
}

}  // namespace

SlideRectangle CurrentSlide() {
  const TickerSettingsRecord& s = TickerSettings;
  return {s.slideX, s.slideY, s.slideWidth, s.slideHeight};
}

SlideRectangle KeepSlideOnScreen(SlideRectangle r, int sw, int sh) {
  r.x = std::max(r.x, 0);
  r.y = std::max(r.y, 0);
  if (r.x + r.width > sw && r.width > 10) r.width = std::max(10, sw - r.x);
  if (r.y + r.height > sh && r.height > 10) r.height = std::max(10, sh - r.y);
  r.width = std::max(r.width, 50);
  r.height = std::max(r.height, 50);
  return r;
}

void PaintSlideBackground() {
  if (!SlideShow.open) return;
  kvpxmap* page = Page();
  const std::string bitmap = InAppData(kSlideBackgroundBitmap);
  if (!page) return;
  kvpxmap_clear(page, TickerSettings.backgroundColor);
  kvpxmap picture;
  kvpxmap_init(&picture);
  if (kvfile_exists(bitmap.c_str()) && LoadPictureFile(bitmap.c_str(), &picture) && kvpxmap_convert2server(&picture))
    kvpxmap_merge4(page, &picture, 0, 0, 0, 0, picture.width, picture.height, 0);
  kvpxmap_free(&picture);
  SlideShow.window.update();
}

void OpenSlideWindow() {
  const TickerSettingsRecord& s = TickerSettings;
  if (!SlideShow.open) {
    const int ox = DisplayOriginX(), oy = DisplayOriginY();
    SlideShow.open = SlideShow.window.create(
        ",notitle,x=%d,y=%d,nosysmenu,noresize,noclose,noquit,server,xs=%d,ys=%d,bgcolor=%06X", ox, oy,
        ScreenWidth(), ScreenHeight(), unsigned(s.backgroundColor) & 0xFFFFFF);
    if (!SlideShow.open) {
      LogLine("could not open the slide-show window");
      TickerState.handOver.slideRequest = false;
      return;
    }
    kvllgui_settitle(&SlideShow.window.llwin, "Vabrel slide show");
    SlideShow.backgroundColour = s.backgroundColor;
    const std::string background = InAppData(kSlideBackgroundFile);
    const std::string bitmap = InAppData(kSlideBackgroundBitmap);
    std::remove(bitmap.c_str());
    if (kvfile_exists(background.c_str()) && ConvertPictureToBmp(background.c_str(), bitmap.c_str())) {
      PaintSlideBackground();
      if (Page()) SlideShow.backgroundColour = kvpxmap_getpixel(Page(), s.slideX, s.slideY);
    }
  }
  if (!ImageTable.empty()) TickerState.main.slideState = kSlideStart;
  TickerState.handOver.slideRequest = false;
  if (OnPrimaryDisplay()) {
    // On top, with the line still above it: window managers lift a focused
    // borderless window that covers the whole screen over every other
    // window (a full-screen program), so the focus goes to the line.
    kvllgui_raise(&SlideShow.window.llwin);
    if (LineWindow.open)
      kvllgui_activate(&LineWindow.window.llwin);
    else
      kvllgui_activate(&SlideShow.window.llwin);
  }
}

bool CreateSlideBackground() {
  const std::string file = InAppData(kSlideBackgroundFile);
  if (kvfile_exists(file.c_str())) return true;
  kvImage background("truecolor,xs=%d,ys=%d,nostdout", ScreenWidth(), ScreenHeight());
  background.clear(TickerSettings.backgroundColor);
  return kvpxmap_savetofile(&background, "%s", file.c_str());
}

void MovePointerToCorner() {
  // A pointer resting on the line stops it: when the line lies in the
  // bottom-right corner (docked at the bottom), the top-right corner.
  const TickerSettingsRecord& s = TickerSettings;
  const int x = ScreenWidth() - 1;
  int y = ScreenHeight() - 1;
  const int lineHeight = std::max(LineWindow.height, s.glyphHeight);
  const bool onLine = x >= s.lineX && x < s.lineX + s.lineWidth && y >= s.lineY && y < s.lineY + lineHeight;
  if (onLine) y = 0;
  kivo::port::backend().synthetic_input().move_pointer(DisplayOriginX() + x, DisplayOriginY() + y);
}

void CloseSlideWindow() {
  if (SlideShow.positionOpen) {
    SlideShow.positionWindow.close();
    SlideShow.positionOpen = false;
    kvllgui_releasecapture();
  }
  if (SlideShow.open) SlideShow.window.close();
  SlideShow.open = false;
  TickerState.main.slideState = kSlideIdle;
}

void SlideStep() {
  if (!SlideShow.open) {
    TickerState.main.slideState = kSlideIdle;
    return;
  }
  switch (TickerState.main.slideState.load()) {
    case kSlideStart:
      SlideShow.revealOffset = 0;
      TickerState.main.slideState = kSlideReveal;
      MakeSlidePicture();
      break;
    case kSlideReveal:
      RevealRows();
      TickerState.main.slideState = kSlideRefresh;
      break;
    case kSlideRefresh: {
      const SlideRectangle r = CurrentSlide();
      SlideShow.window.updateArea(r.x, r.y, r.width, r.height);
      TickerState.main.slideState = kSlideAdvance;
      break;
    }
    case kSlideAdvance:
      SlideShow.revealOffset += kBlindRowsPerStep;
      TickerState.main.slideState = SlideShow.revealOffset <= kBlindBand ? kSlideReveal : kSlideIdle;
      break;
    default:
      TickerState.main.slideState = kSlideIdle;
  }
}

void HandleSlideEvent(int code) {
  if (!SlideShow.open) return;
  const kvWindow& w = SlideShow.window;
  if (code == w.codes[3]) {  // middle button down
    if (CrossCalls.hideLineOnRequest) CrossCalls.hideLineOnRequest();
    return;
  }
  if (code == w.codes[6]) {  // right button up
    if (CrossCalls.openSettingsFromLine) CrossCalls.openSettingsFromLine();
    return;
  }
  if (code == w.codes[2] && !SlideShow.positionOpen) {
    const int x = SlideShow.window.pointerX(), y = SlideShow.window.pointerY();
    const SlideRectangle r = CurrentSlide();
    if (x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height) {
      SlideShow.saved = r;
      OpenPositionWindow();
    }
  }
}
