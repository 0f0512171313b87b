// Key symbols (xkbcommon) in toolkit terms.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

#include "toolkit/port/windows.h"

namespace kivo::port::wayland {

Key keysym_to_key(xkb_keysym_t sym);
// The character a key types, 0 for none (control keys but Backspace).
uint32_t typed_character(xkb_keysym_t sym, uint32_t utf32);

}  // namespace kivo::port::wayland
