// Operations a piece asks of another floor it may not include: the piece
// that owns an operation fills its entry in when it is part of the program
// (an operation whose piece is missing has nothing to act on). Main thread
// only.
#pragma once

struct CrossCallsRecord {
  // The pictures of the text loaded (and scaled) again; with reloadDivider
  // the divider picture too (content: LoadImages).
  void (*loadPictures)(bool reloadDivider) = nullptr;
  // The middle button on the line or the slide: the line hides to the tray
  // (app: HideLineOnRequest).
  void (*hideLineOnRequest)() = nullptr;
  // The right button: the settings window opens (settings).
  void (*openSettingsFromLine)() = nullptr;
  // A line hidden in the notification area comes back (control).
  void (*showLineFromTray)() = nullptr;
};
extern CrossCallsRecord CrossCalls;
