// popupMenu: a context or window menu. Shows the entries of a configuration
// string in a popup at the pointer and waits for a choice. Entry thread
// only; runs its own loop (timer codes are held back meanwhile).
//
// Configuration: "entries=" or "menus=" (entries separated by "|"; an
// entry "-" is a separator line), "font="/"fontid=",
// and optionally "x=" and "y=" (screen position of the top-left corner).
// Without a position the menu is centred horizontally on the pointer with
// its top at the pointer, and kept on the screen.
#pragma once

#include <string>

#include "toolkit/core/runtime/runtime.h"

// The number of the chosen entry, counted from 1 without the separators
// ("Cut|Copy|Paste|-|Select All" gives 4 for "Select All"); 0 when none
// was chosen (Escape, a click outside, the program quitting).
int popupMenu(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, with the chosen entry's text in `chosen` (empty for none).
int popupMenu(std::string& chosen, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A menu of a menu bar: while the pointer is outside the menu its screen
// position goes to owner(object, KV_MSG_MENUBAR, x, y); a non-zero answer
// (the pointer is over another menu of the bar) closes this one with 0.
int popupMenuFor(kvcallback owner, intptr_t object, std::string& chosen, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The message a menu of a menu bar sends its owner while the pointer moves
// outside it (screen x, y).
constexpr int KV_MSG_MENUBAR = 2053;

constexpr int kvpopupmenu_min_width = 80;
constexpr int kvpopupmenu_min_height = 15;
