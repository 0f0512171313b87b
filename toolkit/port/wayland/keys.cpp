// Key symbols in toolkit terms.
#include "toolkit/port/wayland/keys.h"

namespace kivo::port::wayland {

Key keysym_to_key(xkb_keysym_t k) {
  if (k >= XKB_KEY_F1 && k <= XKB_KEY_F12) return Key(int(Key::F1) + int(k - XKB_KEY_F1));
  switch (k) {
    case XKB_KEY_Tab: case XKB_KEY_ISO_Left_Tab: case XKB_KEY_KP_Tab: return Key::Tab;
    case XKB_KEY_Return: case XKB_KEY_KP_Enter: return Key::Enter;
    case XKB_KEY_Escape: return Key::Escape;
    case XKB_KEY_space: case XKB_KEY_KP_Space: return Key::Space;
    case XKB_KEY_Left: case XKB_KEY_KP_Left: return Key::Left;
    case XKB_KEY_Right: case XKB_KEY_KP_Right: return Key::Right;
    case XKB_KEY_Up: case XKB_KEY_KP_Up: return Key::Up;
    case XKB_KEY_Down: case XKB_KEY_KP_Down: return Key::Down;
    case XKB_KEY_Home: case XKB_KEY_KP_Home: return Key::Home;
    case XKB_KEY_End: case XKB_KEY_KP_End: return Key::End;
    case XKB_KEY_Delete: case XKB_KEY_KP_Delete: return Key::Delete;
    case XKB_KEY_Prior: case XKB_KEY_KP_Prior: return Key::PageUp;
    case XKB_KEY_Next: case XKB_KEY_KP_Next: return Key::PageDown;
    case XKB_KEY_Insert: case XKB_KEY_KP_Insert: return Key::Insert;
    case XKB_KEY_Alt_L: case XKB_KEY_Alt_R: case XKB_KEY_Meta_L: case XKB_KEY_Meta_R:
    case XKB_KEY_ISO_Level3_Shift: return Key::Alt;
    case XKB_KEY_Control_L: case XKB_KEY_Control_R: return Key::Ctrl;
    case XKB_KEY_Shift_L: case XKB_KEY_Shift_R: return Key::Shift;
    default: return Key::Unknown;
  }
}

uint32_t typed_character(xkb_keysym_t sym, uint32_t utf32) {
  if (sym == XKB_KEY_BackSpace) return 8;
  if (utf32 < 0x20 || utf32 == 0x7F) return 0;  // Enter, Tab, Escape, Delete arrive as keys
  return utf32;
}

}  // namespace kivo::port::wayland
