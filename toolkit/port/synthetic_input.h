// Synthetic input, as if the user had used the mouse or the keyboard (the
// ticker clicks its own line when the window manager refuses to raise it,
// and types the keys of key markers into the program in the foreground).
#pragma once

#include <cstdint>

#include "toolkit/port/windows.h"

namespace kivo::port {

// One key of the keyboard: a named key, or (Key::Unknown) the key that
// types `character` without modifiers (digits, lower-case letters).
struct SyntheticKey {
  Key key = Key::Unknown;
  uint32_t character = 0;
  bool right_side = false;  // the right-hand Alt (AltGr), Shift or Ctrl
};

class SyntheticInput {
 public:
  virtual ~SyntheticInput() = default;
  // Presses or releases a button (1 left, 2 middle, 3 right) at the pointer.
  virtual bool button(int button, bool down) = 0;
  // Moves the pointer to a screen position.
  virtual bool move_pointer(int x, int y) = 0;
  // Presses or releases a key; it goes to whichever window has the keyboard
  // focus. False when the key does not exist on this keyboard.
  virtual bool key(const SyntheticKey& key, bool down) = 0;
};

}  // namespace kivo::port
