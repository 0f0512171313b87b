#include "toolkit/widgets/controls/popup_list.h"

#include <algorithm>

#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/base/base.h"

namespace {

constexpr int kEdge = 2;  // releases this close to the edge choose nothing

bool is_separator(const std::string& row, bool menu) { return menu && row == "-"; }

class Popup {
 public:
  Popup(const std::vector<std::string>& rows, const kvPopupStyle& style) : rows_(rows), style_(style) {
    for (int i = 0; i < KV_COLOR_ROLES; ++i) scheme_[i] = kvcolor(i);
    line_ = kvfont_height(style.font);
    if (!style.menu) list_row_ = style.row_height > 0 ? style.row_height : line_;
    highlight_ = style.highlight >= 0 && style.highlight < int(rows.size()) &&
                         !is_separator(rows[size_t(style.highlight)], style.menu)
                     ? style.highlight
                     : -1;
  }

  int run(int sx, int sy, int w, int h) {
    if (!kvllgui_open(&win_, &Popup::message, reinterpret_cast<intptr_t>(this), sx, sy, w, h, "", false, false,
                      false, true, true, true, true, false))
      return -1;
    if (!style_.menu) {
      visible_rows_ = std::max(1, (h - 4) / list_row_);
      if (style_.max_rows > 0) visible_rows_ = std::min(visible_rows_, style_.max_rows);
      keep_visible();
    }
    draw();
    kvllgui_capture(&win_);
    kvmodal_loop(done_);
    kvllgui_releasecapture();
    kvllgui_close(&win_);
    return done_ ? result_ : -1;
  }

 private:
  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t, intptr_t, intptr_t,
                          intptr_t, intptr_t, intptr_t) {
    reinterpret_cast<Popup*>(object)->event(code, int(a1), int(a2));
    return 0;
  }

  int width() const { return win_.pxmap.width; }
  int height() const { return win_.pxmap.height; }
  bool inside(int px, int py) const {
    return px >= kEdge && py >= kEdge && px < width() - kEdge && py < height() - kEdge;
  }

  // Top of row i in the window, and its height.
  int row_top(int i) const {
    if (!style_.menu) return 2 + (i - first_) * list_row_;
    int ry = 1;
    for (int k = 0; k < i; ++k) ry += row_height(k);
    return ry;
  }
  int row_height(int i) const {
    if (!style_.menu) return list_row_;
    if (style_.row_height > 0 && !is_separator(rows_[size_t(i)], true)) return style_.row_height;
    return kvpopup_row_height(rows_[size_t(i)], style_.font);
  }
  int row_at(int px, int py) const {
    if (!inside(px, py)) return -1;
    const int last = style_.menu ? int(rows_.size()) : std::min(int(rows_.size()), first_ + visible_rows_);
    for (int i = style_.menu ? 0 : first_; i < last; ++i) {
      const int top = row_top(i);
      if (py >= top && py < top + row_height(i)) return is_separator(rows_[size_t(i)], style_.menu) ? -1 : i;
    }
    return -1;
  }

  void finish(int result) {
    result_ = result;
    done_ = true;
  }

  void set_highlight(int i) {
    if (i == highlight_) return;
    highlight_ = i;
    keep_visible();
    draw();
  }

  void keep_visible() {
    if (style_.menu || highlight_ < 0) return;
    if (highlight_ < first_) first_ = highlight_;
    if (highlight_ >= first_ + visible_rows_) first_ = highlight_ - visible_rows_ + 1;
    scroll_to(first_);
  }
  void scroll_to(int first) {
    first_ = std::clamp(first, 0, std::max(0, int(rows_.size()) - visible_rows_));
  }

  // The next row that can be chosen from `from` in direction `step`; -1 none.
  int next_row(int from, int step) const {
    const int n = int(rows_.size());
    for (int i = from + step; i >= 0 && i < n; i += step)
      if (!is_separator(rows_[size_t(i)], style_.menu)) return i;
    return -1;
  }

  void event(int code, int px, int py) {
    switch (code) {
      case KV_MSG_POINTERMOVE: {
        const int row = row_at(px, py);
        if (row >= 0 || style_.menu) set_highlight(row);
        if (!inside(px, py) && style_.owner &&
            style_.owner(style_.owner_object, KV_MSG_MENUBAR, px + kvllgui_clientx(&win_),
                         py + kvllgui_clienty(&win_), 0, 0, 0, 0, 0, 0))
          finish(-1);
        return;
      }
      case KV_MSG_LBUTTONDOWN:
      case KV_MSG_LBUTTONDBL:
      case KV_MSG_RBUTTONDOWN:
      case KV_MSG_MBUTTONDOWN:
        pressed_ = true;
        pressed_inside_ = inside(px, py);
        if (pressed_inside_) set_highlight(row_at(px, py));
        return;
      case KV_MSG_LBUTTONUP:
      case KV_MSG_RBUTTONUP:
      case KV_MSG_MBUTTONUP: {
        // The release of the click that opened the popup counts for nothing.
        if (!pressed_) return;
        if (!inside(px, py)) {
          finish(-1);
        } else if (pressed_inside_) {
          const int row = row_at(px, py);
          if (row >= 0) finish(row);
        }
        pressed_ = false;
        return;
      }
      case KV_MSG_WHEELUP:
      case KV_MSG_WHEELDOWN:
        if (!style_.menu) {
          scroll_to(first_ + (code == KV_MSG_WHEELUP ? -1 : 1));
          draw();
        }
        return;
      case KV_MSG_KEYDOWN: key(px); return;
      case KV_MSG_CLOSE:
      case KV_MSG_DEACTIVATED: finish(-1); return;
      default: return;
    }
  }

  void key(int k) {
    switch (k) {
      case KV_KEY_ESCAPE: finish(-1); return;
      case KV_KEY_UP:
      case KV_KEY_DOWN: {
        const int step = k == KV_KEY_UP ? -1 : 1;
        int next = next_row(highlight_ < 0 ? (step > 0 ? -1 : int(rows_.size())) : highlight_, step);
        if (next >= 0) set_highlight(next);
        return;
      }
      case KV_KEY_ENTER:
      case 13:
      case KV_KEY_SPACE:
        if (highlight_ >= 0) finish(highlight_);
        return;
      default: return;
    }
  }

  void draw() {
    kvpxmap* p = &win_.pxmap;
    const int w = width(), h = height();
    const int face = style_.menu ? scheme_[KV_COLOR_GREY] : 0xFFFFFF;
    kvdraw_fillrect(p, 0, 0, w, h, face);
    if (style_.menu) {
      kvdraw_frame3d(p, 0, 0, w, h, scheme_[KV_COLOR_LIGHT], scheme_[KV_COLOR_BLACK]);
      kvdraw_frame3d(p, 1, 1, w - 2, h - 2, scheme_[KV_COLOR_WHITE], scheme_[KV_COLOR_DARK]);
    } else {
      kvdraw_rect(p, 0, 0, w, h, scheme_[KV_COLOR_BLACK]);
    }
    const int first = style_.menu ? 0 : first_;
    const int last = style_.menu ? int(rows_.size()) : std::min(int(rows_.size()), first_ + visible_rows_);
    for (int i = first; i < last; ++i) {
      const int top = row_top(i), rh = row_height(i);
      const std::string& text = rows_[size_t(i)];
      if (is_separator(text, style_.menu)) {
        kvdraw_line(p, 3, top + 1, w - 4, top + 1, scheme_[KV_COLOR_DARK]);
        kvdraw_line(p, 3, top + 2, w - 4, top + 2, scheme_[KV_COLOR_WHITE]);
        continue;
      }
      int ink = scheme_[KV_COLOR_TEXT];
      if (i == highlight_) {
        if (style_.menu) {
          kvdraw_fillrect(p, 3, top, w - 6, rh, scheme_[KV_COLOR_LIGHT]);
          kvdraw_frame3d(p, 3, top, w - 6, rh, scheme_[KV_COLOR_DARK], scheme_[KV_COLOR_WHITE]);
        } else {
          kvdraw_fillrect(p, 1, top, w - 2, rh, scheme_[KV_COLOR_BLUE]);
          ink = scheme_[KV_COLOR_TEXTSEL];
        }
      }
      const int tx = style_.menu ? 12 : 3;
      kvfont_drawtext(p, style_.font, tx, top + (rh - line_) / 2, ink, false, false, -1, w - tx - 3, -1,
                      text.c_str());
    }
    kvllgui_redraw(&win_, 0, 0, 0, 0, 0, 0, true);
  }

  const std::vector<std::string>& rows_;
  kvPopupStyle style_;
  int scheme_[KV_COLOR_ROLES] = {};
  int line_ = 13, list_row_ = 13;
  int highlight_ = -1;
  int first_ = 0, visible_rows_ = 1;
  bool pressed_ = false, pressed_inside_ = false;
  bool done_ = false;
  int result_ = -1;
  kvllgui_window win_;
};

}  // namespace

int kvpopup_row_height(const std::string& row, int font) { return row == "-" ? 4 : kvfont_height(font) + 8; }

int kvpopup_run(const std::vector<std::string>& rows, int x, int y, int width, int height,
                const kvPopupStyle& style) {
  if (rows.empty()) return -1;
  Popup popup(rows, style);
  return popup.run(x, y, width, height);
}
