// Controls on a page: a frameless window at the screen's corner (client
// and screen coordinates agree), helpers to read what the screen shows and
// to type.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/font/font.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/widgets/views/views.h"
#include "widget_fixture.h"

namespace kivo::test {

class PageTest : public WidgetTest {
 protected:
  void TearDown() override {
    window_.reset();
    WidgetTest::TearDown();
  }
  // Opens the page window; controls created afterwards attach to its view.
  void open(int w = 400, int h = 300, const char* extra = "") {
    kivo::core::init_builtin_fonts();  // "font=8x16" and the like
    // Made after the runtime's reset, so its codes differ from the controls'.
    window_ = std::make_unique<kvWindow>();
    ASSERT_TRUE(win().create("Page,x=0,y=0,xs=%d,ys=%d,notitle,noquit%s", w, h, extra));
    go_live();
    events();
  }
  // Delivers what was injected; the posted codes are kept in `posted`.
  void settle() {
    for (int c : events()) posted.push_back(c);
  }
  // Types a text character by character (each byte as a character); blank,
  // line feed and tab come as the keys that give them.
  void type(const std::string& text) {
    for (unsigned char c : text) {
      if (c == ' ')
        ctl().tap(port::Key::Space);
      else if (c == '\n')
        ctl().tap(port::Key::Enter);
      else if (c == '\t')
        ctl().tap(port::Key::Tab);
      else
        ctl().type(c);
    }
    settle();
  }
  void key(port::Key k, bool shift = false) {
    if (shift) ctl().key(port::Key::Shift, true);
    ctl().tap(k);
    if (shift) ctl().key(port::Key::Shift, false);
    settle();
  }
  void ctrl(char letter) {
    ctl().key(port::Key::Ctrl, true);
    ctl().type(uint32_t(letter));
    ctl().key(port::Key::Ctrl, false);
    settle();
  }
  void click(int x, int y, int button = 1) {
    ctl().click(x, y, button);
    settle();
  }
  // How many times `code` was posted so far.
  int fired(int code) {
    settle();
    return int(std::count(posted.begin(), posted.end(), code));
  }
  // Screen pixels of a rectangle, row by row.
  std::vector<int32_t> pixels(int x, int y, int w, int h) {
    std::vector<int32_t> out;
    for (int row = y; row < y + h; ++row)
      for (int col = x; col < x + w; ++col) out.push_back(ctl().screen_pixel(col, row));
    return out;
  }
  // Number of screen pixels of a colour in a rectangle.
  int count_colour(int x, int y, int w, int h, int32_t colour) {
    const auto p = pixels(x, y, w, h);
    return int(std::count(p.begin(), p.end(), colour));
  }

  kvWindow& win() { return *window_; }

  std::unique_ptr<kvWindow> window_;
  std::vector<int> posted;
};

}  // namespace kivo::test
