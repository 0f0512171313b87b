#include "ticker/app/pointer_handling.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ticker/core/cross_calls.h"
#include "ticker/core/image_table.h"
#include "ticker/content/text_assembly.h"
#include "ticker/core/ticker_text.h"
#include "ticker/control/desktop_placement.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/control/shutdown.h"
#include "ticker/core/state.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/link_opener.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "ticker/control/line_effects.h"
#include "ticker/settings/page_fill.h"
#include "ticker/settings/settings_window.h"
#include "toolkit/core/window/window.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/desktop.h"
#include "toolkit/port/synthetic_input.h"
#include "toolkit/widgets/dialogs/dialogs.h"

PointerStateRecord PointerState;

namespace {

// The line window's pointer codes (those of its standard view).
enum ViewCode {
  kLeftDown = 1,
  kLeftUp = 2,
  kMiddleDown = 3,
  kRightDown = 5,
  kLeftDouble = 7,
  kMove = 9,
  kWheelForward = 12,
  kWheelBack = 13
};

int ViewCodeOf(int code) {
  for (int i : {kLeftDown, kLeftUp, kMiddleDown, kRightDown, kLeftDouble, kMove, kWheelForward, kWheelBack})
    if (LineWindow.window.codes[i] == code) return i;
  return 0;
}

int PointerX() { return LineWindow.window.pointerX(); }
int PointerY() { return LineWindow.window.pointerY(); }

// The slot the frames take their widths from.
const FontSlot* WidthSlot() {
  const int current = std::clamp(CurrentFontSlot.load(), 0, kFontSlots - 1);
  if (FontSlots[current].loaded) return &FontSlots[current];
  return FontSlots[0].loaded ? &FontSlots[0] : nullptr;
}

// The glyph whose width a code takes, as the frames draw it, without
// reading the clock (the frame clock owns it): clock digits count as "0",
// the am/pm letter as "A".
int WidthGlyph(int code) {
  if (code == kCodeAmPm) return 'A';
  if (code >= kCodeHour24Tens && code <= kCodeYearUnits) return '0';
  if (code == kCodeClockColon) return ':';
  if (code > 65280) return code - 65280;
  return code;
}

int WidthAt(int position, const FontSlot* slot) {
  const int code = TickerText.codes[size_t(position)];
  const int glyph = WidthGlyph(code);
  if (glyph <= 255) return slot ? slot->widths[glyph] : 0;
  if (IsWideCode(code)) {
    // Drawn from the position's own slot, as the frames do.
    const int index = TickerText.colour[size_t(position)];
    const FontSlot* own = index < kFontSlots && FontSlots[index].loaded ? &FontSlots[index] : &FontSlots[0];
    const GlyphPlace* place = own->loaded ? PlaceOf(own->pages, code) : nullptr;
    return place ? place->width : 0;
  }
  if (code == kCodePicture) {
    const ImageEntry* e = ImageAt(TickerText.image[size_t(position)]);
    return PictureReady(e) ? e->picture.width() : 0;
  }
  return 0;
}

bool PointerInsideLine() {
  const int x = PointerX(), y = PointerY();
  return x >= 0 && x <= TickerSettings.lineWidth && y >= 0 && y <= LineHeight();
}

// Opens the link of the position under the pointer; texts from local
// sources may link local files.
void OpenLinkUnderPointer(const char* noLinkLog) {
  const int c = LinkUnderPointer();
  if (c <= 0 || c > int(LinkTable.urls.size())) {
    LogLine(noLinkLog, std::max(0, PositionAtLinePixel(PointerX())));
    return;
  }
  OpenLink(c, LinkTable.urls[size_t(c - 1)], MayDriveDesktop(TextAssembly.origin));
}

// A pause runs on while the pointer rests on the line; off the line it ends.
void PauseCheck() {
  SetScrollPause(kClickPauseMs);
  if (PointerInsideLine()) return;
  SetScrollPause(0);  // the pause just set ends: the frame clock is woken
  kvllgui_releasecapture();
}

// A dragged line is no longer docked: its strip goes back to the desktop.
void StopDocking() {
  TickerSettingsRecord& s = TickerSettings;
  if (!s.resizeDesktop) return;
  s.resizeDesktop = 0;
  s.fixTop = 0;
  s.fixBottom = 0;
  if (DesktopPlacement.reserved) RestoreWorkArea();
  ShowDockingStopped();
}

void Drag() {
  const int dx = PointerX() - PointerState.pressX, dy = PointerY() - PointerState.pressY;
  // Below the threshold a click may still follow; a line already dragged
  // follows every move.
  if (!PointerState.dragged && std::abs(dx) < kLineDragThreshold && std::abs(dy) < kLineDragThreshold) return;
  if (dx == 0 && dy == 0) return;
  PointerState.dragged = true;
  StopDocking();
  TickerSettingsRecord& s = TickerSettings;
  s.lineX += dx;
  s.lineY += dy;
  kvllgui_move(&LineWindow.window.llwin, DisplayOriginX() + s.lineX, DisplayOriginY() + s.lineY);
  ShowLinePlace();
}

void Wheel(int direction) {
  SetScrollPause(kClickPauseMs);
  int x = 0, y = 0;
  if (!kivo::port::backend().desktop().pointer_position(x, y)) return;
  const kivo::port::Rect line = kivo::port::backend().windows().client_rect(LineWindow.window.llwin.handle);
  if (!line.contains(x, y)) return;
  const FontSlot* slot = WidthSlot();
  const int blank = slot ? slot->widths[kCodeBlank] : 0;
  // Never before the text's start: frames draw from position 0 on.
  ScrollPosition = std::max(0.0, ScrollPosition.load() + double(direction * kWheelBlanks * blank));
  WakeFrameClock();
}

void LeftUp() {
  if (!PointerState.dragged) {
    if (TickerSettings.dontStopMouse) {
      // A click stops the line, the next one lets it go on.
      PointerState.buttonHeld = false;
      const bool stop = TickerState.handOver.pauseCountdown == 0;
      SetScrollPause(stop ? kClickPauseMs : 0);
      kvllgui_releasecapture();
      if (stop)
        PauseCheck();
      else
        WakeFrameClock();
    } else {
      OpenLinkUnderPointer("message [%d] has no link(2)");
    }
  }
  if (PointerState.dragged) {
    ScrollingPause pause;   // the frames learn the line's new place
    TakeFrameParameters();
  }
  if (!TickerState.line.inTray) ResumeScrolling();
  if (PointerState.buttonHeld) {
    kvllgui_releasecapture();
    PointerState.buttonHeld = false;
    SetScrollPause(0);
    WakeFrameClock();
  }
}

void LeftDown() {
  PointerState.dragged = false;
  PointerState.buttonHeld = true;
  PointerState.pressX = PointerX();
  PointerState.pressY = PointerY();
  kvllgui_capture(&LineWindow.window.llwin);
}

void Move() {
  const TickerSettingsRecord& s = TickerSettings;
  if (!s.fullScreen && !TickerState.line.scrollSuspended && !s.dontStopMouse) SetScrollPause(kMovePauseMs);
  if (PointerState.buttonHeld) Drag();
  if (s.dontStopMouse && TickerState.handOver.pauseCountdown > 0 && !PointerState.buttonHeld) PauseCheck();
}

}  // namespace

void HandleLineEvent(int code) {
  if (code <= 0 || !LineWindow.open) return;
  // The close request ends the program even with ignoreMouse: the main loop
  // would end after it anyway, and the work area must be given back.
  if (code == LineWindow.window.codes[0]) {
    QuitTicker(false);
    return;
  }
  const int e = ViewCodeOf(code);
  if (!e || TickerSettings.ignoreMouse) return;
  if (TickerState.main.ignoreNextClick && (e == kLeftDown || e == kLeftUp)) {
    if (e == kLeftUp) TickerState.main.ignoreNextClick = false;
    return;
  }
  switch (e) {
    case kRightDown: OpenSettingsFromLine(); break;
    case kMiddleDown:
      if (!(TickerSettings.passwordOn && TickerSettings.denyHide)) HideLineOnRequest();
      break;
    case kLeftUp: LeftUp(); break;
    case kLeftDouble:
      if (!PointerState.dragged && TickerSettings.dontStopMouse) OpenLinkUnderPointer("message [%d] has no link(1)");
      break;
    case kWheelForward: Wheel(-1); break;
    case kWheelBack: Wheel(1); break;
    case kLeftDown: LeftDown(); break;
    case kMove: Move(); break;
  }
}

int PositionAtLinePixel(int x) {
  const int capacity = TickerText.Capacity();
  if (capacity == 0 || TickerText.codes[0] == kCodeEnd) return -1;
  const FontSlot* slot = WidthSlot();
  const FrameParameters& fp = FrameParams;
  const int margin = fp.frameStyle == 0 ? fp.frameWidth : 0;
  int64_t target = int64_t(std::max(0, x - margin)) + int64_t(std::max(0.0, ScrollPosition.load()));
  auto ends = [&](int position) { return position >= capacity || TickerText.codes[size_t(position)] == kCodeEnd; };
  // The text from its start.
  int position = 0;
  for (; !ends(position); ++position) {
    const int w = WidthAt(position, slot);
    if (target < w) return position;
    target -= w;
  }
  // Past its end the line shows the text again (seamless: after the lead-in).
  const int restart = fp.gdiMode && TickerText.seamlessWrap ? std::min(TickerText.leadIn, capacity - 1) : 0;
  int64_t pass = 0;
  for (position = restart; !ends(position); ++position) pass += WidthAt(position, slot);
  if (pass == 0) return -1;
  target %= pass;
  for (position = restart;; ++position) {
    const int w = WidthAt(position, slot);
    if (target < w) return position;
    target -= w;
  }
}

int LinkUnderPointer() {
  const int position = PositionAtLinePixel(PointerX());
  return position < 0 ? 0 : TickerText.link[size_t(position)];
}

void SendKey(int key, bool alt, bool shift, bool rightAlt) {
  if (key == 10) key = 13;
  LogLine("SendKey %d (alt=%d)", key, alt ? 1 : 0);
  using kivo::port::Key;
  using kivo::port::SyntheticKey;
  SyntheticKey k;
  if (key == 13)
    k.key = Key::Enter;
  else if (key == 32)
    k.key = Key::Space;
  else if (key == 9)
    k.key = Key::Tab;
  else if (key == 27)
    k.key = Key::Escape;
  else if (key >= 112 && key <= 123)
    k.key = Key(int(Key::F1) + key - 112);
  else if (key >= 'A' && key <= 'Z')
    k.character = uint32_t(key - 'A' + 'a');
  else if (key > 32 && key < 127)
    k.character = uint32_t(key);
  else
    return;  // no key of this keyboard
  kivo::port::SyntheticInput& input = kivo::port::backend().synthetic_input();
  const SyntheticKey altKey{Key::Alt, 0, false}, shiftKey{Key::Shift, 0, false}, rightAltKey{Key::Alt, 0, true};
  if (alt) input.key(altKey, true);
  if (shift) input.key(shiftKey, true);
  if (rightAlt) input.key(rightAltKey, true);
  input.key(k, true);
  input.key(k, false);
  if (alt) input.key(altKey, false);
  if (shift) input.key(shiftKey, false);
  if (rightAlt) input.key(rightAltKey, false);
}

void HandleKeyMarker(int code) {
  if (code == PointerState.lastKeyMarker) return;
  PointerState.lastKeyMarker = code;
  if (TickerState.main.settingsOpen) return;
  const int n = code - kCodeKeyEnd;
  if (code == kCodeKeySpace) {
    SendKey(32, false, false, false);
  } else if (n >= 1 && n <= 9) {
    SendKey('0' + n, false, false, false);
    SendKey(13, false, false, false);
  } else if (n >= 10 && n <= 99) {
    SendKey('0' + n / 10, false, false, false);
    SendKey('0' + n % 10, false, false, false);
    SendKey(13, false, false, false);
  }
}

void HideLineOnRequest() {
  if (HideToTray(false) || !LineWindow.open) return;
  if (TickerSettings.language == 1)
    infoBox("Kein Infobereich (Tray) vorhanden: die Laufschrift bleibt sichtbar.");
  else
    infoBox("No notification area (tray) is running: the line stays on the screen.");
}

namespace {

// The slide-show window hides the line through this.
[[maybe_unused]] const bool hideLineOnRequestConnected = [] {
  CrossCalls.hideLineOnRequest = HideLineOnRequest;
  return true;
}();

}  // namespace
