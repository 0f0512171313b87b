// kvButton: the push button, also drawn as a hyperlink ("hlink"), as an
// arrow button ("arrow", "bigarrow", "smallarrow"), as a tool button and as
// a latching button ("switch", "keeppressed"). Main thread only.
//
// Configuration: the label first (at most kvbutton_label_max characters;
// for arrow buttons the direction: "up", "down", "left", "right",
// "double left", "double right"), then the position keywords, border,
// font, focus, grey, colours (bgcolor=, textcolor=, transparentcolor=), the
// button keywords (flat, default, thin frame, hyperlink, switch, toolbutton,
// pressed, mouserepeat, hotkey=), url= and, for hyperlinks, highlightcolor=
// and activecolor=. Natural size: label width + 20 by line height + 8; a
// hyperlink is exactly label width + 1 by line height + 1.
//
// Codes: the primary code fires when a pressed button is released over
// itself (mouse or Enter/Space); a latching button fires it on the press
// that latches it and fires code 2 on every mouse release; a "mouserepeat"
// button fires on the press and again every 100 ms after 500 ms while held.
#pragma once

#include <cstdarg>
#include <string>

#include "toolkit/core/config/config.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/widgets/base/base.h"

constexpr int kvbutton_label_max = 151;
constexpr int kvbutton_repeat_first_ms = 500;
constexpr int kvbutton_repeat_ms = 100;

class kvButton : public kvControl {
 public:
  kvButton();
  ~kvButton();

  // The format is a configuration string: "50%" is a literal per cent.
  bool create(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool vcreate(const char* format, va_list args);
  void destroy();

  // Sets the pressed state and redraws; fires nothing.
  void press(bool on);
  bool isPressed() const { return pressed; }
  bool hasFocus() const { return focused; }
  // Asks for the keyboard focus; true when taken.
  bool focus();
  // Grey out or restore; each returns the previous grey state.
  bool disable();
  bool enable();
  int right() const { return x + width; }
  // Shows an XPM picture (lines as embedded in programs) instead of the
  // label, or for a tool button above it; null removes it.
  bool setImage(const char* const* xpm_lines);
  void draw();

  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);

  std::string label;
  std::string url;      // url=: the target behind the link
  int labelX = 0, labelY = 0;
  bool pressed = false;
  kvcfg_btnattr attr;
  int labelColour = 0, hoverFace = 0, face = 0;
  int highlightColour = 0x0000FF, activeColour = 0x8000FF;

 private:
  intptr_t answer(int code, intptr_t a1, intptr_t a2);
  void layout_label();
  void redraw_if(bool changed);
  void start_repeat();
  void stop_repeat();
  static intptr_t repeat(intptr_t object, int code, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                         intptr_t, intptr_t);
  void draw_content(bool shown_pressed);
  void release_images();

  kvpxmap image_, greyed_;
  bool has_image_ = false;
  bool repeating_ = false;

 protected:
  // A switch button: room for its lamp left of the label, the lamp's state.
  bool lamp_ = false;
  bool lampOn_ = false;
  void draw_lamp();
};
