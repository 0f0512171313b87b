// kvLineInput: the message function, keys, the pointer, the clipboard and
// the focus.
#include <algorithm>

#include "toolkit/core/services/services.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/controls/lineinput.h"
#include "toolkit/widgets/controls/text_input.h"

intptr_t kvLineInput::message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t, intptr_t,
                              intptr_t, intptr_t, intptr_t) {
  auto* f = reinterpret_cast<kvLineInput*>(object);
  return f ? f->answer(code, a1, a2) : 0;
}

intptr_t kvLineInput::answer(int code, intptr_t a1, intptr_t a2) {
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
    case KV_CHILD_REDRAW: draw(); return 0;
    case KV_CHILD_LEAVE:
      hover = false;
      dragging_ = false;
      return 0;
    case KV_CHILD_ENTER: hover = true; return 0;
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
    case KV_MSG_POINTERMOVE: pointer(code, int(a1), int(a2)); return 0;
    case KV_MSG_KEYDOWN: key(int(a1)); return 0;
    case KV_MSG_KEYUP:
      if (a1 == KV_KEY_SHIFT) shift_down_ = false;
      return 0;
    case KV_MSG_PASTE:
    case KV_MSG_COPY:
    case KV_MSG_CUT: clipboard(code); return 0;
    default: return 0;
  }
}

// ---- Focus ---------------------------------------------------------------------------

void kvLineInput::take_focus() {
  focused = true;
  blink_.start(this);
  draw();
}

void kvLineInput::lose_focus() {
  const bool was = focused;
  focused = false;
  dragging_ = shift_down_ = false;
  blink_.stop();
  if (was) draw();
}

// ---- Editing steps -------------------------------------------------------------------

void kvLineInput::clear_selection() { sel_start_ = sel_end_ = anchor_ = cursor_; }

bool kvLineInput::delete_selection() {
  if (!hasSelection()) return false;
  text_.erase(size_t(sel_start_), size_t(sel_end_ - sel_start_));
  cursor_ = sel_start_;
  clear_selection();
  return true;
}

void kvLineInput::insert(const std::string& s) {
  delete_selection();
  const size_t room = size_t(std::max(0, maxLength - int(text_.size())));
  const std::string part = s.substr(0, room);
  text_.insert(size_t(cursor_), part);
  cursor_ += int(part.size());
  clear_selection();
}

// Moves the cursor; with `extend` the selection runs from the anchor to
// the new position, otherwise it is cleared.
void kvLineInput::move_cursor(int to, bool extend) {
  to = std::clamp(to, 0, int(text_.size()));
  if (extend) {
    if (!hasSelection()) anchor_ = cursor_;
    cursor_ = to;
    sel_start_ = std::min(anchor_, cursor_);
    sel_end_ = std::max(anchor_, cursor_);
  } else {
    cursor_ = to;
    clear_selection();
  }
}

void kvLineInput::changed() { fire(codes[14]); }

// ---- Keys ----------------------------------------------------------------------------

void kvLineInput::key(int code) {
  if (!focused || grey) return;
  const bool shift = shift_down_ || (kvgetmodifiers() & KV_MOD_SHIFT);
  switch (code) {
    case KV_KEY_SHIFT:
      if (!shift_down_ && !hasSelection()) anchor_ = cursor_;
      shift_down_ = true;
      return;
    case KV_KEY_LEFT: move_cursor(cursor_ - 1, shift); break;
    case KV_KEY_RIGHT: move_cursor(cursor_ + 1, shift); break;
    case KV_KEY_HOME: move_cursor(0, shift); break;
    case KV_KEY_END: move_cursor(int(text_.size()), shift); break;
    case KV_KEY_DELETE:
      if (!delete_selection() && cursor_ < int(text_.size())) text_.erase(size_t(cursor_), 1);
      clear_selection();
      changed();
      break;
    case 8:  // Backspace
      if (!delete_selection() && cursor_ > 0) {
        text_.erase(size_t(cursor_ - 1), 1);
        --cursor_;
      }
      clear_selection();
      changed();
      break;
    case KV_KEY_ENTER:
    case 13:
      if (enterFires)
        fire(0);
      else
        host(KV_HOST_NEXTFOCUS);
      return;
    case 1:  // Control-A
      selectAll();
      return;
    default:
      if (!kvtext_typable(code)) return;
      insert(std::string(1, char(code)));
      // The input code fires even when the length limit refused the character.
      changed();
      break;
  }
  blink_.show();
  scroll_to_cursor();
  draw();
}

// ---- Clipboard -----------------------------------------------------------------------

void kvLineInput::clipboard(int code) {
  if (!focused || grey) return;
  if (code == KV_MSG_PASTE) {
    const char* clip = kvclipboard_get();
    if (!clip) return;
    insert(kvtext_oneline(clip));
    changed();
  } else {
    // A password never leaves the field.
    if (password || !hasSelection()) return;
    kvclipboard_set(selectedText().c_str());
    if (code == KV_MSG_COPY) return;
    delete_selection();
    changed();
  }
  scroll_to_cursor();
  draw();
}

// ---- Pointer -------------------------------------------------------------------------

void kvLineInput::pointer(int code, int px, int) {
  if (grey || !created) return;
  switch (code) {
    case KV_MSG_LBUTTONDOWN:
      if (!focused) requestFocus();
      move_cursor(index_at(px), false);
      dragging_ = true;
      break;
    case KV_MSG_LBUTTONDBL:
      if (!focused) requestFocus();
      dragging_ = false;
      selectAll();
      return;
    case KV_MSG_POINTERMOVE:
      if (!dragging_) return;
      move_cursor(index_at(px), true);
      break;
    case KV_MSG_LBUTTONUP: dragging_ = false; return;
    default: return;
  }
  blink_.show();
  scroll_to_cursor();
  draw();
}
