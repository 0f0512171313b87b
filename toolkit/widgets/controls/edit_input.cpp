// kvEdit: the message function, keys, pointer, scrolling commands, the
// clipboard and the context menu.
#include <algorithm>

#include "toolkit/core/font/font.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/controls/edit.h"
#include "toolkit/widgets/controls/popupmenu.h"
#include "toolkit/widgets/controls/text_input.h"

namespace {
constexpr int kCtrlA = 1, kCtrlY = 25, kCtrlZ = 26, kBackspace = 8;

bool word_char(unsigned char c) { return c > ' ' && c != '-' && c != ',' && c != '.' && c != ';' && c != ':'; }
}  // namespace

intptr_t kvEdit::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t,
                         intptr_t, intptr_t, intptr_t) {
  auto* e = reinterpret_cast<kvEdit*>(object);
  return e ? e->answer(code, a1, a2, a3, a4) : 0;
}

intptr_t kvEdit::answer(int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4) {
  switch (code) {
    case KV_CHILD_DESTROY:
      blink_.stop();
      forget_host();
      created = false;
      return 0;
    case KV_CHILD_TAKEFOCUS:
      if (nofocus || grey || !visible || !created) return 0;
      take_focus();
      return 1;
    case KV_CHILD_LOSEFOCUS: lose_focus(); return 0;
    case KV_CHILD_HANDLESTAB: return 0;
    case KV_CHILD_REDRAW:
    case KV_CHILD_REFRESH: draw(); return 0;
    case KV_CHILD_ENTER: hover = true; return 0;
    case KV_CHILD_LEAVE:
      hover = false;
      if (has_vbar_) vbar.pointer(KV_CHILD_LEAVE, 0, 0);
      if (has_hbar_) hbar.pointer(KV_CHILD_LEAVE, 0, 0);
      return 0;
    case KV_CHILD_SHOW:
      visible = true;
      draw();
      return 0;
    case KV_CHILD_HIDE:
      lose_focus();
      visible = false;
      return 0;
    case KV_MSG_LBUTTONDOWN:
    case KV_MSG_LBUTTONUP:
    case KV_MSG_LBUTTONDBL:
    case KV_MSG_RBUTTONDOWN:
    case KV_MSG_POINTERMOVE: pointer(code, int(a1), int(a2)); return 0;
    case KV_MSG_WHEELUP:
    case KV_MSG_WHEELDOWN:
      if (grey) return 0;
      set_top(top_ + (code == KV_MSG_WHEELUP ? -kvedit_wheel_rows : kvedit_wheel_rows));
      draw();
      return 0;
    case KV_MSG_KEYDOWN: key(int(a1)); return 0;
    case KV_MSG_PASTE:
    case KV_MSG_COPY:
    case KV_MSG_CUT: clipboard(code); return 0;
    case KV_SCROLL_UP:
    case KV_SCROLL_DOWN: set_top(top_ + (code == KV_SCROLL_UP ? -1 : 1)); draw(); return 0;
    case KV_SCROLL_PAGEUP:
    case KV_SCROLL_PAGEDOWN: {
      const int sign = code == KV_SCROLL_PAGEUP ? -1 : 1;
      if (a1)  // from the horizontal bar
        set_left(left_ + sign * text_room() * 3 / 4);
      else
        set_top(top_ + sign * visibleRows());
      draw();
      return 0;
    }
    case KV_SCROLL_LEFT:
    case KV_SCROLL_RIGHT:
      set_left(left_ + (code == KV_SCROLL_LEFT ? -1 : 1) * 4 * kvfont_charwidth(font, 'x'));
      draw();
      return 0;
    case KV_SCROLL_VPOS:
      ensure_layout();
      set_top(std::max(0, int(rows_.size()) - visibleRows()) * std::clamp(int(a1), 0, 100) / 100);
      draw();
      return 0;
    case KV_SCROLL_HPOS:
      ensure_layout();
      set_left(std::max(0, widest_ + kvfont_height(font) - text_room()) * std::clamp(int(a1), 0, 100) / 100);
      draw();
      return 0;
    case kvscrollbar_drawn: host(KV_HOST_UPDATE, a1, a2, a3, a4); return 0;
    default: return 0;
  }
}

// ---- Focus ---------------------------------------------------------------------------

void kvEdit::take_focus() {
  focused = true;
  blink_.start(this);
  draw();
}

void kvEdit::lose_focus() {
  const bool was = focused;
  focused = false;
  if (dragging_) host(KV_HOST_RELEASE, region);
  dragging_ = false;
  blink_.stop();
  if (was) draw();
}

// ---- Editing -------------------------------------------------------------------------

void kvEdit::replace_selection(const std::string& s) {
  if (hasSelection()) {
    const kvTextPos from = std::min(anchor_, cursor_);
    text_.erase(anchor_, cursor_);
    cursor_ = from;
  }
  const size_t room = kvedit_max_text - std::min(kvedit_max_text, text_.size());
  if (!s.empty()) cursor_ = text_.insert(cursor_, s.size() > room ? s.substr(0, room) : s);
  anchor_ = cursor_;
}

void kvEdit::after_edit() {
  changed_ = true;
  layout_dirty_ = true;
  goal_x_ = -1;
  blink_.show();
  scroll_to_cursor();
  draw();
  fire(codes[14]);
}

void kvEdit::move(kvTextPos to, bool extend) {
  cursor_ = text_.clamp(to);
  if (!extend) anchor_ = cursor_;
  text_.seal();
  blink_.show();
  scroll_to_cursor();
  draw();
}

// Up or down by visual rows, keeping the pixel column.
void kvEdit::vertical(int delta, bool extend) {
  ensure_layout();
  const int row = row_of(cursor_);
  if (goal_x_ < 0) goal_x_ = x_in_row(rows_[size_t(row)], cursor_.col);
  const int target = std::clamp(row + delta, 0, int(rows_.size()) - 1);
  const Row& r = rows_[size_t(target)];
  const int goal = goal_x_;
  kvTextPos to{r.line, col_at(r, goal)};
  // Not past the end of a wrapped row into the next one.
  if (to.col == r.end && r.end < int(text_.line(r.line).size()) && r.end > r.start) to.col = r.end - 1;
  if (delta < 0 && row + delta < 0) to = {0, 0};
  if (delta > 0 && row + delta >= int(rows_.size())) to = text_.end();
  if (std::abs(delta) > 1) set_top(top_ + delta);
  move(to, extend);
  goal_x_ = goal;
}

void kvEdit::key(int code) {
  if (!focused || grey) return;
  const int mods = kvgetmodifiers();
  const bool shift = mods & KV_MOD_SHIFT, ctrl = mods & KV_MOD_CTRL;
  ensure_layout();
  switch (code) {
    case KV_KEY_LEFT:
      if (hasSelection() && !shift)
        move(std::min(anchor_, cursor_), false);
      else
        move(text_.prev(cursor_), shift);
      return;
    case KV_KEY_RIGHT:
      if (hasSelection() && !shift)
        move(std::max(anchor_, cursor_), false);
      else
        move(text_.next(cursor_), shift);
      return;
    case KV_KEY_UP: vertical(-1, shift); return;
    case KV_KEY_DOWN: vertical(1, shift); return;
    case KV_KEY_PAGEUP: vertical(-visibleRows(), shift); return;
    case KV_KEY_PAGEDOWN: vertical(visibleRows(), shift); return;
    case KV_KEY_HOME: {
      const Row& r = rows_[size_t(row_of(cursor_))];
      move(ctrl ? kvTextPos{} : kvTextPos{r.line, r.start}, shift);
      return;
    }
    case KV_KEY_END: {
      const Row& r = rows_[size_t(row_of(cursor_))];
      const bool wrapped = r.end < int(text_.line(r.line).size());
      move(ctrl ? text_.end() : kvTextPos{r.line, wrapped ? std::max(r.start, r.end - 1) : r.end}, shift);
      return;
    }
    case KV_KEY_DELETE:
      if (!hasSelection()) {
        if (cursor_ == text_.end()) return;
        anchor_ = text_.next(cursor_);
      }
      replace_selection("");
      after_edit();
      return;
    case kBackspace:
      if (!hasSelection()) {
        if (cursor_ == kvTextPos{}) return;
        anchor_ = text_.prev(cursor_);
      }
      replace_selection("");
      after_edit();
      return;
    case KV_KEY_ENTER:
    case 13: {
      std::string indent;
      if (autoIndent) {
        const std::string& s = text_.line(std::min(anchor_, cursor_).line);
        for (char c : s) {
          if (c != ' ' && c != '\t') break;
          indent += c;
        }
      }
      text_.seal();
      replace_selection("\n" + indent);
      after_edit();
      return;
    }
    case KV_KEY_TAB:
      replace_selection("\t");
      after_edit();
      return;
    case kCtrlA: selectAll(); return;
    case kCtrlZ:
    case kCtrlY: {
      kvTextPos at;
      if (!(code == kCtrlZ ? text_.undo(at) : text_.redo(at))) return;
      cursor_ = anchor_ = at;
      after_edit();
      return;
    }
    default:
      if (!kvtext_typable(code) || text_.size() >= kvedit_max_text) return;
      replace_selection(std::string(1, char(code)));
      after_edit();
      return;
  }
}

void kvEdit::clipboard(int code) {
  if (!focused || grey) return;
  if (code == KV_MSG_PASTE) {
    const char* clip = kvclipboard_get();
    if (!clip || !*clip) return;
    text_.seal();
    replace_selection(kvtext_lines(clip));
    text_.seal();
    after_edit();
    return;
  }
  if (!hasSelection()) return;
  kvclipboard_set(selectedText().c_str());
  if (code == KV_MSG_CUT) {
    replace_selection("");
    after_edit();
  }
}

void kvEdit::context_menu() {
  std::string chosen;
  if (hasSelection())
    popupMenu(chosen, "entries=Cut|Copy|Paste|-|Select All,fontid=%d", font);
  else
    popupMenu(chosen, "entries=Paste|-|Select All,fontid=%d", font);
  if (!created) return;
  if (chosen == "Cut") clipboard(KV_MSG_CUT);
  if (chosen == "Copy") clipboard(KV_MSG_COPY);
  if (chosen == "Paste") clipboard(KV_MSG_PASTE);
  if (chosen == "Select All") selectAll();
}

// ---- Pointer -------------------------------------------------------------------------

kvTextPos kvEdit::pos_at(int px, int py) {
  ensure_layout();
  const int line = std::max(1, kvfont_height(font));
  const int top_y = y + 3 + (border > 0 ? 2 : 0);
  const int dy = py - top_y;
  const int row = std::clamp(top_ + (dy < 0 ? -1 - (-dy - 1) / line : dy / line), 0, int(rows_.size()) - 1);
  const Row& r = rows_[size_t(row)];
  int col = col_at(r, px - text_left() + left_);
  if (col == r.end && r.end < int(text_.line(r.line).size()) && r.end > r.start) col = r.end - 1;
  return {r.line, col};
}

void kvEdit::select_word(kvTextPos p) {
  const std::string& s = text_.line(p.line);
  int from = std::min(p.col, int(s.size())), to = from;
  while (from > 0 && word_char(static_cast<unsigned char>(s[size_t(from - 1)]))) --from;
  while (to < int(s.size()) && word_char(static_cast<unsigned char>(s[size_t(to)]))) ++to;
  if (from == to && to < int(s.size())) ++to;  // a blank or a sign on its own
  anchor_ = {p.line, from};
  move({p.line, to}, true);
}

void kvEdit::pointer(int code, int px, int py) {
  if (grey || !created) return;
  // The scroll bars keep the pointer while an arrow is held or a knob dragged.
  for (kvScrollBar* bar : {&vbar, &hbar}) {
    const bool shown = bar == &vbar ? has_vbar_ : has_hbar_;
    if (shown && !dragging_ && (bar->busy() || (code != KV_MSG_POINTERMOVE && bar->contains(px, py)))) {
      bar->pointer(code, px, py);
      return;
    }
  }
  switch (code) {
    case KV_MSG_LBUTTONDOWN:
      if (!focused && !nofocus) requestFocus();
      move(pos_at(px, py), kvgetmodifiers() & KV_MOD_SHIFT);
      goal_x_ = -1;
      dragging_ = true;
      host(KV_HOST_CAPTURE, region);
      return;
    case KV_MSG_POINTERMOVE:
      if (dragging_) move(pos_at(px, py), true);
      return;
    case KV_MSG_LBUTTONUP:
      if (dragging_) host(KV_HOST_RELEASE, region);
      dragging_ = false;
      return;
    case KV_MSG_LBUTTONDBL:
      if (!focused && !nofocus) requestFocus();
      select_word(pos_at(px, py));
      return;
    case KV_MSG_RBUTTONDOWN:
      if (!focused && !nofocus) requestFocus();
      context_menu();
      return;
    default: return;
  }
}
