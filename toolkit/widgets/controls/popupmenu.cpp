#include "toolkit/widgets/controls/popupmenu.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "toolkit/core/config/config.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/desktop.h"
#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/popup_list.h"

namespace {

int run_menu(kvcallback owner, intptr_t object, std::string* chosen, const char* format, va_list args) {
  if (chosen) chosen->clear();
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);
  std::vector<std::string> entries;
  kvcfgstr_menus(t, 0, entries);
  int font = kvcontrol_defaultfont();
  kvcfgstr_font(t, 0, font);
  kvgeometry g;
  kvgeometry_init(&g);
  const int screen_w = kvsetting("screenxs"), screen_h = kvsetting("screenys");
  kvgeometry_setparent(&g, screen_w, screen_h);
  const bool placed = kvcfgstr_geometry(t, 0, &g);
  kvgeometry_resolve(&g);
  if (entries.empty()) return 0;

  int w = 0, h = 2;
  for (const std::string& e : entries) {
    w = std::max(w, kvfont_textwidth(font, e.c_str()) + 25);
    h += kvpopup_row_height(e, font);
  }
  w = std::max(w, kvpopupmenu_min_width);
  h = std::max(h, kvpopupmenu_min_height);
  int mx = g.x, my = g.y;
  if (!placed) {
    int px = 0, py = 0;
    kivo::port::backend().desktop().pointer_position(px, py);
    mx = px - w / 2;
    my = py;
  }
  // On the screen, its left and top edges first.
  mx = std::max(0, std::min(mx, screen_w - w));
  my = std::max(0, std::min(my, screen_h - h));

  kvPopupStyle style;
  style.menu = true;
  style.font = font;
  style.owner = owner;
  style.owner_object = object;
  const int row = kvpopup_run(entries, mx, my, w, h, style);
  if (row < 0) return 0;
  if (chosen) *chosen = entries[size_t(row)];
  // Entries are numbered from 1; separator lines take no number, so that 0
  // stays "nothing chosen" and "Cut|Copy|Paste|-|Select All" gives 4 for
  // "Select All".
  int number = 0;
  for (int i = 0; i <= row; ++i) number += kvcfgstr_is_separator(entries[size_t(i)]) ? 0 : 1;
  return number;
}

}  // namespace

int popupMenu(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int r = run_menu(nullptr, 0, nullptr, format, args);
  va_end(args);
  return r;
}

int popupMenu(std::string& chosen, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int r = run_menu(nullptr, 0, &chosen, format, args);
  va_end(args);
  return r;
}

int popupMenuFor(kvcallback owner, intptr_t object, std::string& chosen, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int r = run_menu(owner, object, &chosen, format, args);
  va_end(args);
  return r;
}
