// Scroller window: the line's borderless window "Orvalune ScrollerWin", its
// place and size from the settings, the surfaces frames are drawn into
// (back buffer, frame image), the background halves, the frame, the logo
// and the divider picture. Main thread only; the frame clock reads the
// surfaces while scrolling runs (they change only while it is suspended).
#pragma once

#include <string>

#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/widgets/views/views.h"

constexpr const char* kScrollerWinTitle = "Orvalune ScrollerWin";
constexpr const char* kLogoFile = "customlogo_intern.bmp";
constexpr const char* kDividerSourceFile = "customdivider1.bmp";
constexpr const char* kDividerFile = "customdivider.bmp";

struct LineWindowRecord {
  kvWindow window;            // the scroller window
  bool open = false;
  int width = 0, height = 0;  // client size
  // Fast method: the next frame ("directx"). Its rows outside the glyph
  // band hold the background halves and the frame from the opening on;
  // frames redraw only the band.
  kvpxmap backBuffer = {};
  // The logo scaled to the line (server or directx) and its preview.
  kvpxmap logo = {};
  kvpxmap logoPreview = {};
  bool logoLoaded = false;
  bool logoTransparent = false;  // drawn with black transparent
  kvpxmap dividerPreview = {};
};

// Never destroyed: its window and pictures must outlive nothing of the
// toolkit's when the process ends.
extern LineWindowRecord& LineWindow;

// The frame's rectangles for a style (0 all round, 1 top, 2 bottom, 3 top
// and bottom) of `width` lines on a w x h line; returns how many (at most 4).
int FrameRectangles(int style, int width, int w, int h, int rects[4][4]);

// glyphHeight + |shadowY| + 2 yOffset + 2 frameWidth. When it differs from
// the last value, the logo and the divider picture are prepared again.
int ComputeLineHeight();
// The line height computed last.
int LineHeight();

// Closes the window if open and opens it anew from the settings.
void OpenScrollerWin();
// Suspends scrolling and closes the window.
void CloseScrollerWin();
// Moves the line to display n (0 primary) and opens it there.
void ChangeDisplay(int n);

// The logo (logoMode 1 left, 2 right) and the divider picture, from a file
// or an address; on failure the decoration is switched off.
void PrepareLogo();
void PrepareDividerPicture();
// Draws a picture file into the line at the bgImageX/bgImageY per cent place.
void ShowBackgroundImage(const char* file);

// What the line window tells the floor above it: `opened` runs each time the
// window was opened anew (the desktop placement fills it in, so that a
// reserved strip follows the line).
struct LineWindowCallsRecord {
  void (*opened)() = nullptr;
};
extern LineWindowCallsRecord LineWindowCalls;

// Set while a quick style or a settings change rebuilds the line: opening
// the window then leaves scrolling suspended for the caller to resume.
extern bool LineRebuildInProgress;
