// Windows virtual-key codes as the toolkit's keys. Any thread.
#pragma once

#include "toolkit/port/windows.h"

namespace kivo::port::win32 {

Key key_of_virtual_key(unsigned vk);
// The virtual-key code of a key (the right-hand one of Alt, Shift and Ctrl
// when asked); 0 for Key::Unknown.
unsigned virtual_key_of(Key key, bool right_side);

}  // namespace kivo::port::win32
