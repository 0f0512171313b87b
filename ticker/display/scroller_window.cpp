#include "ticker/display/scroller_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ticker/core/cross_calls.h"
#include "ticker/core/picture_convert.h"
#include "ticker/core/work_area.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/retracer.h"
#include "ticker/display/text_band.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/window/window.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/desktop.h"

LineWindowRecord& LineWindow = *new LineWindowRecord;
bool LineRebuildInProgress = false;
constinit LineWindowCallsRecord LineWindowCalls;

namespace {

int lineHeight = 0;
// Another ticker line's window is recognised by its title.
constexpr int kDockSteps = 200;

bool IsTickerLineAt(int x, int y) {
  auto& desktop = kivo::port::backend().desktop();
  const kivo::port::WindowId id = desktop.window_at(x, y);
  if (!id) return false;
  for (const kivo::port::TopLevelWindow& w : desktop.top_levels()) {
    if (w.id != id) continue;
    std::string title = w.title.substr(0, 999);
    return title.find("Orvalune") != std::string::npos || title.find("VABREL") != std::string::npos;
  }
  return false;
}

void FreeSurfaces() {
  kvpxmap_free(&LineWindow.backBuffer);
  FreeTextBand();
}

bool NewPixmap(kvpxmap& p, int w, int h, uint32_t format) {
  kvpxmap_free(&p);
  kvpxmap_init(&p);
  p.width = w;
  p.height = h;
  p.format = format;
  return kvpxmap_allocate(&p);
}

// The frame in `colour`: the union of the style's outlines and lines.
void DrawFrameLines(kvpxmap* p, int w, int h, int width, int style, int colour) {
  int rects[4][4];
  const int n = FrameRectangles(style, width, w, h, rects);
  for (int i = 0; i < n; ++i) kvpxmap_fillrect(p, rects[i][0], rects[i][1], rects[i][2], rects[i][3], colour);
}

void FillHalves(kvpxmap* p, int w, int h) {
  kvpxmap_fillrect(p, 0, 0, w, h / 2, TickerSettings.backgroundColor);
  kvpxmap_fillrect(p, 0, h / 2, w, h / 2 + 1, TickerSettings.backgroundColor2);
}

// Fetches or converts a decoration's picture into `target` in AppData.
bool FetchPicture(const std::string& source, const std::string& target) {
  if (source.empty()) return false;
  if (kvfile_exists(source.c_str())) return ConvertPictureToBmp(source.c_str(), target.c_str());
  const std::string fetched = InAppData("decoration_download");
  if (!kvhttpget(source.c_str(), fetched.c_str())) return false;
  LogLine("  got %s", source.c_str());
  const bool ok = ConvertPictureToBmp(fetched.c_str(), target.c_str());
  std::remove(fetched.c_str());
  return ok;
}

// A copy of `src` at w x h (averaged), in the line's drawing format.
bool ScaledCopy(kvpxmap& out, kvpxmap& src, int w, int h) {
  if (w < 1 || h < 1 || !kvpxmap_convert2server(&src)) return false;
  if (!NewPixmap(out, w, h, KVPX_SERVER)) return false;
  if (w == src.width && h == src.height)
    kvpxmap_merge4(&out, &src, 0, 0, 0, 0, w, h, 0);
  else
    kvpxmap_stretch(&out, &src, 0, 0, w, h, 0, 0, src.width, src.height);
  return true;
}

// A preview at most 100 x 100 with the picture's aspect ratio.
void Preview(kvpxmap& out, kvpxmap& src, int limit) {
  const double aspect = double(src.width) / std::max(1, src.height);
  int w = 100, h = int(100 / aspect);
  if (h >= limit) {
    h = 100;
    w = int(100 * aspect);
  }
  ScaledCopy(out, src, std::max(1, w), std::max(1, h));
}

bool LoadBmp(kvpxmap& p, const std::string& file) { return LoadPictureFile(file.c_str(), &p); }

}  // namespace

int LineHeight() { return lineHeight; }

int FrameRectangles(int style, int width, int w, int h, int rects[4][4]) {
  if (width <= 0) return 0;
  width = std::min(width, std::max(1, std::min(w, h)));
  int n = 0;
  auto add = [&](int x, int y, int rw, int rh) {
    rects[n][0] = x, rects[n][1] = y, rects[n][2] = rw, rects[n][3] = rh;
    ++n;
  };
  // Nested outlines at (i, i) of (w - 2i) x (h - 2i) make a band all round.
  if (style == 0 || style == 1 || style == 3) add(0, 0, w, width);
  if (style == 0 || style == 2 || style == 3) add(0, h - width, w, width);
  if (style == 0) {
    add(0, 0, width, h);
    add(w - width, 0, width, h);
  }
  return n;
}

int ComputeLineHeight() {
  const TickerSettingsRecord& s = TickerSettings;
  const int h = s.glyphHeight + std::abs(s.shadowY) + 2 * s.yOffset + 2 * s.frameWidth;
  if (h != lineHeight) {
    lineHeight = h;
    PrepareLogo();
    PrepareDividerPicture();
  }
  return lineHeight;
}

void OpenScrollerWin() {
  TickerSettingsRecord& s = TickerSettings;
  SuspendScrolling();
  if (LineWindow.open) LineWindow.window.close();
  FreeSurfaces();
  LineWindow.open = false;
  ComputeLineHeight();

  const bool primary = Retracer.currentDisplay <= 1;
  const int ox = DisplayOriginX(), oy = DisplayOriginY();
  const int screenW = Retracer.screenWidth > 0 ? Retracer.screenWidth.load() : 1;
  const int screenH = Retracer.screenHeight > 0 ? Retracer.screenHeight.load() : 1;
  if (s.fixBottom) {
    s.lineWidth = screenW;
    s.lineX = 0;
    s.fullScreen = 0;
    s.stayOnDesktop = 0;
    s.alwaysOnTop = 1;
    ComputeLineHeight();
    // The initial work area: the current one may still hold this line's
    // own strip (the window manager gives it back a little after the close).
    const kivo::port::Rect area = InitialWorkArea();
    s.lineY = primary ? area.y + area.height - lineHeight - oy : screenH - lineHeight;
    // Another line docked there: step up until this line's bottom row is
    // clear of it, so that it sits directly above (not one row over it).
    for (int i = 0; i < kDockSteps && IsTickerLineAt(ox + s.lineX, oy + s.lineY + lineHeight - 1); ++i) --s.lineY;
  }
  if (s.fixTop) {
    s.lineWidth = screenW;
    s.lineX = 0;
    s.lineY = 0;
    for (int i = 0; i < kDockSteps && IsTickerLineAt(ox + s.lineX, oy + s.lineY); ++i) ++s.lineY;
  }

  const bool gdi = s.gdiMode != 0;
  const int x = ox + s.lineX, y = oy + s.lineY;
  const int w = s.fullScreen ? screenW : std::max(1, s.lineWidth);
  const int h = s.fullScreen ? screenH : std::max(1, lineHeight);
  bool opened;
  const char* modal = (s.alwaysOnTop || (gdi && s.resizeDesktop)) ? "modal" : "";
  if (s.fullScreen)
    opened = LineWindow.window.create(",x=0,y=0,xs=%d,ys=%d,drawoff,//modal,%s,noclose,noquit", w, h,
                                      gdi ? "server" : "directx");
  else
    opened = LineWindow.window.create(",x=%d,y=%d,xs=%d,ys=%d,drawoff,%s,%s,notitle,noclose,noquit", x, y, w, h,
                                      modal, gdi ? "server" : "directx,n//oclipper");
  LogLine("ScrollerWin %d %d %dx%d", x, y, w, h);
  if (!opened) {
    LogLine("could not open the scroller window");
    return;
  }
  LineWindow.open = true;
  LineWindow.width = w;
  LineWindow.height = h;

  kvpxmap* page = &LineWindow.window.llwin.pxmap;
  FillHalves(page, w, h);
  if (!gdi) {
    // Black is the transparent colour of fast pictures: a black frame is
    // drawn in colour 1.
    if (s.frameColor == 0) s.frameColor = 1;
    if (NewPixmap(LineWindow.backBuffer, w, h, KVPX_DIRECTX)) {
      const kivo::port::Surface* surface = kvpxmap_surface(&LineWindow.backBuffer);
      LogLine("backbuf opened %dx%d , invideomemory=%d", w, h, surface && surface->in_video_memory ? 1 : 0);
      FillHalves(&LineWindow.backBuffer, w, h);
      DrawFrameLines(&LineWindow.backBuffer, w, h, s.frameWidth, s.frameStyle, s.frameColor);
    }
  } else if (!AllocateTextBand(&LineWindow.window.llwin, w, std::max(s.glyphHeight, 1))) {
    LogLine("no text band: the line is drawn glyph by glyph");
  }
  DrawFrameLines(page, w, h, s.frameWidth, s.frameStyle, s.frameColor);
  kvllgui_redraw(&LineWindow.window.llwin, 0, 0, 0, 0, 0, 0, true);
  kvllgui_settitle(&LineWindow.window.llwin, kScrollerWinTitle);
  // Always visible: above full-screen windows and screen savers as well.
  if (s.overScreensaver && !s.stayOnDesktop) kvllgui_abovefullscreen(&LineWindow.window.llwin);
  if (LineWindowCalls.opened) LineWindowCalls.opened();
  TickerState.line.inTray = false;
  TakeFrameParameters();
  if (!LineRebuildInProgress) ResumeScrolling();
}

void CloseScrollerWin() {
  SuspendScrolling();
  if (LineWindow.open) LineWindow.window.close();
  FreeSurfaces();
  LineWindow.open = false;
}

void ChangeDisplay(int n) {
  LogLine("Change display from %d to %d", Retracer.currentDisplay.load(), n == 0 ? 0 : n + 1);
  TickerSettings.displayIndex = n;
  SuspendScrolling();
  RetracerSetDisplay(n == 0 ? 0 : n + 1);
  OpenScrollerWin();
}

void PrepareLogo() {
  TickerSettingsRecord& s = TickerSettings;
  LineWindow.logoLoaded = false;
  if (s.logoMode == 0) return;
  const std::string& file = s.logoFile;
  LineWindow.logoTransparent = file.find(".gif") != std::string::npos || file.find(".GIF") != std::string::npos ||
                               file.find(".png") != std::string::npos || file.find(".PNG") != std::string::npos;
  const std::string target = InAppData(kLogoFile);
  kvpxmap picture;
  kvpxmap_init(&picture);
  const int h = lineHeight - 2 * s.frameWidth;
  bool ok = FetchPicture(file, target) && LoadBmp(picture, target) && picture.height > 0 && h > 0;
  if (ok) ok = ScaledCopy(LineWindow.logo, picture, std::max(1, h * picture.width / picture.height), h);
  if (ok && !s.gdiMode) ok = kvpxmap_convert2directx(&LineWindow.logo);
  if (ok) {
    LogLine("  load %s", kLogoFile);
    Preview(LineWindow.logoPreview, picture, 101);
    LineWindow.logoLoaded = true;
  } else {
    LogLine("  Error, could not load image.");
    s.logoMode = 0;
  }
  kvpxmap_free(&picture);
}

void PrepareDividerPicture() {
  TickerSettingsRecord& s = TickerSettings;
  if (!s.dividerImage) return;
  LogLine("Load Custom Divider");
  const std::string source = InAppData(kDividerSourceFile);
  kvpxmap picture, scaled;
  kvpxmap_init(&picture);
  kvpxmap_init(&scaled);
  bool ok = FetchPicture(s.dividerImageFile, source) && LoadBmp(picture, source) && picture.height > 0;
  if (ok) {
    s.dividerImageSize = std::clamp(s.dividerImageSize, 5, 100);
    const int h = std::max(1, s.glyphHeight * s.dividerImageSize / 100);
    const int w = std::max(1, int(double(picture.width) / picture.height * s.glyphHeight * s.dividerImageSize / 100));
    ok = ScaledCopy(scaled, picture, w, h) && kvpxmap_savetofile(&scaled, "%s", InAppData(kDividerFile).c_str());
  }
  if (ok) {
    LogLine("  load %s", kDividerFile);
    Preview(LineWindow.dividerPreview, picture, 101);
    if (CrossCalls.loadPictures) CrossCalls.loadPictures(true);  // the text's divider picture anew
  } else {
    LogLine("  Error, could not load image.");
    s.dividerImage = 0;
  }
  kvpxmap_free(&picture);
  kvpxmap_free(&scaled);
}

void ShowBackgroundImage(const char* file) {
  if (!LineWindow.open || !file) return;
  static kvpxmap picture = {};
  if (!LoadPictureFile(file, &picture) || !kvpxmap_convert2server(&picture)) return;
  const int x = (Retracer.screenWidth - picture.width) * TickerSettings.bgImageX / 100;
  const int y = (Retracer.screenHeight - picture.height) * TickerSettings.bgImageY / 100;
  kvllgui_window* win = &LineWindow.window.llwin;
  kvllgui_getdc(win);
  kvllgui_drawimage(&picture, x, y, picture.width, picture.height, 0, 0);
  kvllgui_releasedc(win);
}
