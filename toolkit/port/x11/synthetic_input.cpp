// Synthetic pointer input through the XTEST extension.
#include "toolkit/port/x11/synthetic_input.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace kivo::port::x11 {
namespace {

// The key symbol of a key: named keys by name, others by their character
// (Latin-1 characters are their own key symbols).
KeySym keysym_of(const SyntheticKey& k) {
  if (k.key >= Key::F1 && k.key <= Key::F12) return XK_F1 + KeySym(int(k.key) - int(Key::F1));
  switch (k.key) {
    case Key::Tab: return XK_Tab;
    case Key::Enter: return XK_Return;
    case Key::Escape: return XK_Escape;
    case Key::Space: return XK_space;
    case Key::Left: return XK_Left;
    case Key::Right: return XK_Right;
    case Key::Up: return XK_Up;
    case Key::Down: return XK_Down;
    case Key::Home: return XK_Home;
    case Key::End: return XK_End;
    case Key::Delete: return XK_Delete;
    case Key::PageUp: return XK_Prior;
    case Key::PageDown: return XK_Next;
    case Key::Insert: return XK_Insert;
    case Key::Alt: return k.right_side ? XK_Alt_R : XK_Alt_L;
    case Key::Ctrl: return k.right_side ? XK_Control_R : XK_Control_L;
    case Key::Shift: return k.right_side ? XK_Shift_R : XK_Shift_L;
    default: break;
  }
  if (k.character >= 0x20 && k.character <= 0xFF) return KeySym(k.character);
  return NoSymbol;
}

}  // namespace

X11SyntheticInput::X11SyntheticInput(::Display* connection) : connection_(connection) {
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  available_ = XTestQueryExtension(connection_, &event_base, &error_base, &major, &minor);
}

bool X11SyntheticInput::button(int button, bool down) {
  if (!available_ || button < 1 || button > 3) return false;
  const bool ok = XTestFakeButtonEvent(connection_, unsigned(button), down ? True : False, CurrentTime);
  XFlush(connection_);
  return ok;
}

bool X11SyntheticInput::move_pointer(int x, int y) {
  if (!available_) return false;
  // Screen -1: the screen the pointer is on.
  const bool ok = XTestFakeMotionEvent(connection_, -1, x, y, CurrentTime);
  XFlush(connection_);
  return ok;
}

bool X11SyntheticInput::key(const SyntheticKey& k, bool down) {
  if (!available_) return false;
  const KeySym symbol = keysym_of(k);
  if (symbol == NoSymbol) return false;
  KeyCode code = XKeysymToKeycode(connection_, symbol);
  // Keyboards with AltGr have ISO_Level3_Shift where Alt_R would be.
  if (code == 0 && symbol == XK_Alt_R) code = XKeysymToKeycode(connection_, XK_ISO_Level3_Shift);
  if (code == 0) return false;
  const bool ok = XTestFakeKeyEvent(connection_, code, down ? True : False, CurrentTime);
  XFlush(connection_);
  return ok;
}

}  // namespace kivo::port::x11
