// Frame drawing: one frame of the line from the ticker text, the font slots,
// the pictures, the logo and the frame, and the copy of the settings the
// frame clock works from. DrawFrame and GlyphFor run on the frame clock's
// thread; TakeFrameParameters on the main thread while no frame is drawn.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

// What a frame needs of TickerSettings, copied while scrolling is suspended
// (the frame clock never reads TickerSettings itself).
struct FrameParameters {
  bool gdiMode = true;
  int speed = 3;
  int lineX = 0, lineY = 0;
  int lineWidth = 0;
  int lineHeight = 0;
  int glyphHeight = 25;
  int yOffset = 2;
  int frameWidth = 0;
  int frameStyle = 0;
  int frameColor = 0;
  int backgroundColor = 0;
  int backgroundColor2 = 0;
  int syncLineSetting = -1;
  int logoMode = 0;
  int imageMode = 1;
};

extern FrameParameters FrameParams;

// Copies the frame's settings from TickerSettings (and the line height from
// the scroller window). Main thread, only while no frame can run: after
// SuspendScrolling, or before the clock starts.
void TakeFrameParameters();

// Pixels from the start of the text to the left edge of the line. The main
// thread may move it at any time (wheel, new text); the frame clock adds the
// step after each frame and sets it to 0 when the text wraps.
extern std::atomic<double> ScrollPosition;

// Pixels the text moves per drawn frame for a speed setting.
double ScrollStep(int speed);

// Draws one frame at scroll position p with the method of gdiMode; true when
// the text wrapped to its start during the walk (or the text is empty).
bool DrawFrame(int p);
// Whether the window system shows nothing of the line and wants no frames
// (covered by a full-screen window, say): frames wait (frame thread).
bool LineObscuredOnFrameThread();
// Whether DrawFrame found the text empty and hid the line (frame thread).
bool EmptyTextHiddenOnFrameThread();
// Whether the last frame showed clock digits or the blinking colon, which
// change while the text holds still (frame thread).
bool FrameShowedTimeOnFrameThread();

// The glyph to draw for a text code: clock digits and the blinking colon
// resolved, the sign-extended bytes 128..255 turned back into bytes.
int GlyphFor(int code);

// The wall-clock time of the frame clock: the time read at RetracerInit plus
// the port clock's progress since (so that virtual time moves it in tests).
void SetFrameWallClock(std::time_t seconds, int64_t clock_us);

// The last key-marker code (above 255, not a picture) the walk of the GDI
// method met, 0 if none; the pointer handling takes it on the main thread.
extern std::atomic<int> FrameKeyMarker;
