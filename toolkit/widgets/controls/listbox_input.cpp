// kvListBox: the message function, pointer, keys, the wheel and the scroll
// bar's commands.
#include <algorithm>

#include "toolkit/core/window/window.h"
#include "toolkit/widgets/controls/listbox.h"

intptr_t kvListBox::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                            intptr_t, intptr_t, intptr_t, intptr_t) {
  auto* l = reinterpret_cast<kvListBox*>(object);
  return l ? l->answer(code, a1, a2, a3, a4) : 0;
}

intptr_t kvListBox::answer(int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4) {
  switch (code) {
    case KV_CHILD_DESTROY:
      forget_host();
      created = false;
      has_bar_ = false;
      return 0;
    case KV_CHILD_TAKEFOCUS:
      if (nofocus || grey || !visible || !created) return 0;
      focused = true;
      draw();
      return 1;
    case KV_CHILD_LOSEFOCUS:
      focused = false;
      draw();
      return 0;
    case KV_CHILD_REDRAW:
    case KV_CHILD_REFRESH: draw(); return 0;
    case KV_CHILD_ENTER: hover = true; return 0;
    case KV_CHILD_LEAVE:
      hover = false;
      if (has_bar_) vbar.pointer(KV_CHILD_LEAVE, 0, 0);
      return 0;
    case KV_CHILD_SHOW:
      visible = true;
      draw();
      return 0;
    case KV_CHILD_HIDE:
      visible = false;
      focused = false;
      return 0;
    case KV_MSG_LBUTTONDOWN:
    case KV_MSG_LBUTTONUP:
    case KV_MSG_LBUTTONDBL:
    case KV_MSG_RBUTTONDOWN:
    case KV_MSG_POINTERMOVE: pointer(code, int(a1), int(a2)); return 0;
    case KV_MSG_WHEELUP:
    case KV_MSG_WHEELDOWN:
      if (grey) return 0;
      scroll_command(code == KV_MSG_WHEELUP ? KV_SCROLL_UP : KV_SCROLL_DOWN, 0);
      return 0;
    case KV_MSG_KEYDOWN: key(int(a1)); return 0;
    case KV_SCROLL_UP:
    case KV_SCROLL_DOWN:
    case KV_SCROLL_PAGEUP:
    case KV_SCROLL_PAGEDOWN:
    case KV_SCROLL_VPOS: scroll_command(code, int(a1)); return 0;
    case kvscrollbar_drawn: host(KV_HOST_UPDATE, a1, a2, a3, a4); return 0;
    default: return 0;
  }
}

void kvListBox::select(int i, bool by_user) {
  if (i < 0 || i >= count() || i == selected_) return;
  selected_ = i;
  show_selected();
  draw();
  if (by_user) fire(codes[14], i);
}

void kvListBox::toggle(int i) {
  if (i < 0 || i >= count()) return;
  checks_[size_t(i)] = checks_[size_t(i)] ? 0 : 1;
  last_checked_ = i;
  draw();
  fire(codes[15], i, checks_[size_t(i)]);
}

void kvListBox::pointer(int code, int px, int py) {
  if (grey || !created) return;
  const int cx = px - x, cy = py - y;
  // The scroll bar keeps the pointer while an arrow is held or the knob dragged.
  if (has_bar_ && (vbar.busy() || (code != KV_MSG_POINTERMOVE && code != KV_MSG_RBUTTONDOWN &&
                                   cx >= width - vbar.width))) {
    vbar.pointer(code, px, py);
    return;
  }
  if (code == KV_MSG_POINTERMOVE || code == KV_MSG_LBUTTONUP) return;
  if (!focused && !nofocus) requestFocus();
  if (visible_rows_ <= 0) return;
  const int row = std::clamp((cy - 4) / row_height_, 0, visible_rows_ - 1);
  const int i = top_ + row;
  if (i >= count()) return;
  // A double click needs both presses on one line: the second of two quick
  // presses on two neighbouring lines only selects.
  const bool double_click = code == KV_MSG_LBUTTONDBL && i == press_line_;
  if (code != KV_MSG_RBUTTONDOWN) press_line_ = i;
  if (chooseBox && cx < kvlistbox_check_room && code != KV_MSG_RBUTTONDOWN) {
    toggle(i);
    return;
  }
  select(i, true);
  if (double_click) fire(0, i);
  if (code == KV_MSG_RBUTTONDOWN) fire(codes[5], i);
}

void kvListBox::key(int code) {
  if (!focused || grey || lines_.empty()) return;
  const int current = std::clamp(selected_, 0, count() - 1);
  const int page = std::max(1, visible_rows_);
  switch (code) {
    case KV_KEY_UP: select(std::max(0, selected_ < 0 ? 0 : current - 1), true); break;
    case KV_KEY_DOWN: select(std::min(count() - 1, selected_ < 0 ? 0 : current + 1), true); break;
    case KV_KEY_PAGEUP: select(std::max(0, current - page), true); break;
    case KV_KEY_PAGEDOWN: select(std::min(count() - 1, current + page), true); break;
    case KV_KEY_HOME: select(0, true); break;
    case KV_KEY_END: select(count() - 1, true); break;
    case KV_KEY_SPACE:
      if (chooseBox && selected_ >= 0) toggle(current);
      break;
    case KV_KEY_ENTER:
    case 13: fire(0, selected_); break;
    default: break;
  }
}

void kvListBox::scroll_command(int command, int value) {
  const int before = top_;
  switch (command) {
    case KV_SCROLL_UP: set_top(top_ - 1); break;
    case KV_SCROLL_DOWN: set_top(top_ + 1); break;
    case KV_SCROLL_PAGEUP: set_top(top_ - std::max(1, visible_rows_)); break;
    case KV_SCROLL_PAGEDOWN: set_top(top_ + std::max(1, visible_rows_)); break;
    case KV_SCROLL_VPOS: set_top(std::max(0, count() - visible_rows_) * std::clamp(value, 0, 100) / 100); break;
    default: return;
  }
  if (top_ != before || command == KV_SCROLL_VPOS) draw();
}
