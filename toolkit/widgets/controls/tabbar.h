// kvTabBar: a row of tabs of which at most one is selected. It owns no
// pages: the application builds its page anew when the bar reports a new
// selection. Main thread only.
//
// Configuration: tabs=/tabulators= (labels separated by "|"), style 1
// (default: rounded boxes) or 2 (greystyle/graystyle/style=2/style2: a grey
// gradient strip), autonumber=N (labels get " [N]", " [N+1]", ...), the
// position keywords, border, font, focus, grey and colours. A tab is its
// label's width + 10 wide, at least 60; natural size 20 + the tabs' widths
// by line height + 8. Tab 0 is selected after creation.
//
// Codes: the primary code fires when the user selects a tab that was not
// selected (a click, or Left/Right while the bar has the focus).
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "toolkit/widgets/base/base.h"

constexpr int kvtabbar_min_tab = 60;

struct kvTab {
  std::string label;
  int width = 0;
  int left = 0, right = 0;  // relative to the bar: the tab spans [left, right)
  bool selected = false;
  int textColour = 0;
  int ownColour = -1;       // -1: none
};

class kvTabBar : public kvControl {
 public:
  kvTabBar();
  ~kvTabBar();

  // The format is a configuration string: "50%" is a literal per cent.
  bool create(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool vcreate(const char* format, va_list args);
  void destroy();

  // The first selected tab, -1 when none.
  int selected() const;
  // Deselects all, then selects tab i (an index past the last selects the
  // last; -1 leaves none selected); redraws; fires nothing.
  void select(int i);
  // Text colour and own colour (-1: none) of tab i.
  void setTabColours(int i, int text_colour, int own_colour);
  int count() const { return int(tabs.size()); }
  bool hasFocus() const { return focused; }
  bool focus();
  bool disable();
  bool enable();
  int right() const { return x + width; }
  void draw();

  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);

  std::vector<kvTab> tabs;
  int style = 1;
  int autoNumber = 0;

 private:
  intptr_t answer(int code, intptr_t a1, intptr_t a2);
  void place_tabs();
  bool choose(int i);
  void draw_style1();
  void draw_style2();
  void draw_label(const kvTab& t, int colour);
};
