// Slide show: the window over the line's display that shows the picture of
// the message entering the line in the slide rectangle, with its blind
// effect, and the position window that moves and sizes the slide. Main
// thread only.
#pragma once

#include "toolkit/core/draw/draw.h"
#include "toolkit/widgets/guiscript/guiscript.h"
#include "toolkit/widgets/views/views.h"

// The background picture of a presentation in AppData, and the bitmap the
// slide-show window loads from it.
constexpr const char* kSlideBackgroundFile = "diabg.bmp";
constexpr const char* kSlideBackgroundBitmap = "diabg2.bmp";
// The blind: bands of this height each reveal kBlindRowsPerStep more rows
// every round of three slide-timer ticks.
constexpr int kBlindBand = 40;
constexpr int kBlindRowsPerStep = 2;
// Animation states (TickerState.main.slideState).
enum SlideAnimation : int { kSlideIdle = 0, kSlideStart = 1, kSlideReveal = 10, kSlideRefresh = 19, kSlideAdvance = 20 };

struct SlideRectangle {
  int x = 0, y = 0, width = 0, height = 0;
};

struct SlideShowRecord {
  kvWindow window;             // borderless, over the line's display
  bool open = false;
  int backgroundColour = 0;    // of the slide: backgroundColor or the background picture's
  kvImage slide;               // the picture being revealed, slide-sized
  int revealOffset = 0;        // rows of each band revealed so far
  // The position window, open while the user moves the slide.
  kvWindow positionWindow;
  kvGUIScript positionPage;
  bool positionOpen = false;
  SlideRectangle saved;        // the rectangle before the move, for "Cancel"
  bool dragging = false;
  int pressX = 0, pressY = 0;  // screen position of the pointer at the press
};
// Never destroyed (its windows must not outlive the toolkit at exit).
extern SlideShowRecord& SlideShow;

// Opens the slide-show window when it is not open (its background from
// backgroundColor or "diabg.bmp"), starts the animation of the picture
// the line asked for (TickerState.frame.slideImage) and clears slideRequest.
void OpenSlideWindow();
// Closes the position window and the slide-show window; the animation
// stops.
void CloseSlideWindow();
// Paints the slide-show window's background anew (backgroundColor, or the
// background picture) and shows it.
void PaintSlideBackground();
// Opens the position window over the slide (it remembers nothing itself:
// the caller saved the rectangle for "Cancel").
void OpenPositionWindow();
// One animation step (the 20 ms slide timer while slideState is not 0).
void SlideStep();
// The slide-show window's events: the middle button hides the line, the
// right button opens the settings, a left click on the slide opens the
// position window.
void HandleSlideEvent(int code);
// The position window's events: moving and resizing take the slide along,
// "btOK" keeps the new rectangle (kept on the screen, at least 50 x 50) and
// loads the pictures for it, "btCancel" puts the old one back.
void HandlePositionEvent(int code);

// Creates "diabg.bmp" in AppData when it is missing: a screen-sized picture
// in backgroundColor that the user paints the presentation's background
// into. False when it is missing and cannot be written.
bool CreateSlideBackground();

// Presentation mode keeps the pointer out of the picture: it goes to the
// bottom-right corner of the line's display.
void MovePointerToCorner();

// The slide rectangle of the settings.
SlideRectangle CurrentSlide();
// Keeps a slide rectangle on a screen of sw x sh: x and y not below 0, the
// width shrunk while it hangs over the right edge (not below 10), likewise
// the height, and both at least 50.
SlideRectangle KeepSlideOnScreen(SlideRectangle r, int sw, int sh);
