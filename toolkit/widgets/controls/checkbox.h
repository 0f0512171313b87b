// kvCheckBox: a square or round box with a label that the user checks and
// unchecks by mouse or keyboard. Main thread only.
//
// Configuration: the label first (at most kvcheckbox_label_max
// characters), the position keywords, border, font, focus, grey, the check
// box keywords (checked, round, boxonly, 2d/no3d, lightframe), color=/col=
// (the mark), bgcolor= (the box) and textcolor= (the label). Natural size:
// label width + 25 by line height + 8.
//
// Keys while focused: Space toggles; "1", "j", "y" check; "0", "n" uncheck;
// Enter moves the focus to the next control. Codes: the primary code fires
// on every change by mouse or key (also when "y" finds it checked already).
#pragma once

#include <cstdarg>
#include <string>

#include "toolkit/core/config/config.h"
#include "toolkit/widgets/base/base.h"

constexpr int kvcheckbox_label_max = 151;
constexpr int kvcheckbox_box = 13;

class kvCheckBox : public kvControl {
 public:
  kvCheckBox();
  ~kvCheckBox();

  // The format is a configuration string: "50%" is a literal per cent.
  bool create(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool vcreate(const char* format, va_list args);
  void destroy();

  // Redraws only when the state changes; fires nothing.
  void setChecked(bool on);
  bool isChecked() const { return checked; }
  bool hasFocus() const { return focused; }
  bool focus();
  bool disable();
  bool enable();
  int right() const { return x + width; }
  void draw();

  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);

  std::string label;
  bool checked = false;
  kvcfg_chkattr attr;
  int markColour = 0x000000, boxColour = 0xFFFFFF, labelColour = 0;

 private:
  intptr_t answer(int code, intptr_t a1, intptr_t a2);
  void change(bool on);
  void draw_square(int bx, int by);
  void draw_round(int bx, int by);
};
