// Pointer and keys on the line: clicks open links or pause the line, the
// wheel moves the text, dragging moves the line, the right button opens the
// settings window, the middle button hides the line; key markers in the
// text type keys into the program in the foreground. Main thread only.
#pragma once

// A press and a move of at least this many pixels on either axis is a drag.
constexpr int kLineDragThreshold = 5;
// The pause a click (dontStopMouse) or the wheel starts, and the one a
// moving pointer keeps up, in ms.
constexpr int kClickPauseMs = 10000;
constexpr int kMovePauseMs = 1000;
// The wheel moves the text by this many blank widths per notch.
constexpr int kWheelBlanks = 10;

struct PointerStateRecord {
  bool buttonHeld = false;  // the left button went down on the line
  int pressX = 0, pressY = 0;
  bool dragged = false;     // moved 5 pixels or more since the press
  int lastKeyMarker = 0;    // the key-marker code handled last
};
extern PointerStateRecord PointerState;

// One event code of the main loop: the line window's pointer codes and its
// close event; every other code is ignored.
void HandleLineEvent(int code);
// The link number (0 none) of the text position under the pointer.
int LinkUnderPointer();
// The text position shown at client pixel x of the line (the text from the
// scroll position on, again from its start after its end, with the widths
// the frames draw with); -1 when the text has no width.
int PositionAtLinePixel(int x);
// Types a key (a virtual-key code: 13 Enter, 32 Space, '0'..'9', 'A'..'Z',
// 112.. F1..) with Alt, left Shift and right Alt held around it.
void SendKey(int key, bool alt, bool shift, bool rightAlt);
// The last key-marker code of a frame: types the marker's keys once.
void HandleKeyMarker(int code);
// The middle button and F4: hides the line to the tray, and tells the user
// why not when no notification area runs.
void HideLineOnRequest();
