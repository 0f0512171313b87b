// Windows virtual-key codes as the toolkit's keys. Any thread.
#pragma once

#include "toolkit/port/windows.h"

namespace kivo::port::win32 {

Key key_of_virtual_key(unsigned vk);

}  // namespace kivo::port::win32
