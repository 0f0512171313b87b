// The popup that popup menus and the combo box's drop-down list share: a
// frameless window of rows that holds the pointer (and the keys) while it
// is open, highlights the row under the pointer or chosen with Up and Down,
// and ends with a choice, with Escape, or with a click elsewhere.
// Entry thread only.
#pragma once

#include <string>
#include <vector>

#include "toolkit/core/runtime/runtime.h"
#include "toolkit/widgets/controls/popupmenu.h"

struct kvPopupStyle {
  bool menu = true;            // menu look (face, raised frame, separators); else a white list
  int font = -1;
  int row_height = 0;          // 0: line height + 8 (menus) or line height (lists)
  int max_rows = 0;            // lists: rows shown at once (0: all); the rest scrolls
  int highlight = -1;          // row highlighted at the start
  // Menus: pointer moves outside go to the owner as KV_MSG_MENUBAR.
  kvcallback owner = nullptr;
  intptr_t owner_object = 0;
};

// Shows the rows at (x, y) on the screen (width and height in pixels) and
// waits. Returns the chosen row (0-based), or -1 for none (Escape, a click
// elsewhere, a hand-over to a neighbouring menu, or the program quitting).
// Rows "-" are separators in the menu look and cannot be chosen.
int kvpopup_run(const std::vector<std::string>& rows, int x, int y, int width, int height,
                const kvPopupStyle& style);

// Row heights of the menu look: line height + 8 for entries, 4 for separators.
int kvpopup_row_height(const std::string& row, int font);
