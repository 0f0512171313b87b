#include "toolkit/port/win32/keys.h"

#include <windows.h>

namespace kivo::port::win32 {

Key key_of_virtual_key(unsigned vk) {
  if (vk >= VK_F1 && vk <= VK_F12) return Key(int(Key::F1) + int(vk - VK_F1));
  switch (vk) {
    case VK_TAB: return Key::Tab;
    case VK_RETURN: return Key::Enter;
    case VK_ESCAPE: return Key::Escape;
    case VK_SPACE: return Key::Space;
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    case VK_HOME: return Key::Home;
    case VK_END: return Key::End;
    case VK_DELETE: return Key::Delete;
    case VK_PRIOR: return Key::PageUp;
    case VK_NEXT: return Key::PageDown;
    case VK_MENU: return Key::Alt;
    case VK_INSERT: return Key::Insert;
    case VK_CONTROL: return Key::Ctrl;
    case VK_SHIFT: return Key::Shift;
    default: return Key::Unknown;
  }
}

unsigned virtual_key_of(Key key, bool right_side) {
  switch (key) {
    case Key::Alt: return right_side ? VK_RMENU : VK_LMENU;
    case Key::Shift: return right_side ? VK_RSHIFT : VK_LSHIFT;
    case Key::Ctrl: return right_side ? VK_RCONTROL : VK_LCONTROL;
    case Key::Unknown: return 0;
    default: break;
  }
  for (unsigned vk = 1; vk < 256; ++vk)
    if (key_of_virtual_key(vk) == key) return vk;
  return 0;
}

}  // namespace kivo::port::win32
