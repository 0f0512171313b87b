#include "toolkit/widgets/dialogs/messagebox.h"

#include <algorithm>
#include <cstdarg>
#include <memory>

#include "toolkit/core/config/config.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/window/window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/text/text.h"
#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/views/views.h"

namespace {

// The information icon: a blue disc with a white "i".
const char* const kInfoIcon[] = {
    "32 32 4 1",
    ". c None",
    "d c #103870",
    "b c #2060C0",
    "w c #FFFFFF",
    "................................",
    "...........dddddddddd...........",
    "........dddbbbbbbbbbbddd........",
    ".......ddbbbbbbbbbbbbbbdd.......",
    "......ddbbbbbbbbbbbbbbbbdd......",
    ".....dbbbbbbbbbbbbbbbbbbbbd.....",
    "....dbbbbbbbbbbbbbbbbbbbbbbd....",
    "...ddbbbbbbbbbwwwwbbbbbbbbbdd...",
    "..ddbbbbbbbbbbwwwwbbbbbbbbbbdd..",
    "..dbbbbbbbbbbbwwwwbbbbbbbbbbbd..",
    "..dbbbbbbbbbbbwwwwbbbbbbbbbbbd..",
    ".dbbbbbbbbbbbbbbbbbbbbbbbbbbbbd.",
    ".dbbbbbbbbbbbbbbbbbbbbbbbbbbbbd.",
    ".dbbbbbbbbbwwwwwwwwbbbbbbbbbbbd.",
    ".dbbbbbbbbbwwwwwwwwbbbbbbbbbbbd.",
    ".dbbbbbbbbbbbwwwwwwbbbbbbbbbbbd.",
    ".dbbbbbbbbbbbwwwwwwbbbbbbbbbbbd.",
    ".dbbbbbbbbbbbwwwwwwbbbbbbbbbbbd.",
    ".dbbbbbbbbbbbwwwwwwbbbbbbbbbbbd.",
    ".dbbbbbbbbbbbwwwwwwbbbbbbbbbbbd.",
    ".dbbbbbbbbbbbwwwwwwbbbbbbbbbbbd.",
    "..dbbbbbbbbbbwwwwwwbbbbbbbbbbd..",
    "..dbbbbbbbbbbwwwwwwbbbbbbbbbbd..",
    "..ddbbbbbbbbbwwwwwwbbbbbbbbbdd..",
    "...ddbbbbbbwwwwwwwwwwbbbbbbdd...",
    "....dbbbbbbwwwwwwwwwwbbbbbbd....",
    ".....dbbbbbbbbbbbbbbbbbbbbd.....",
    "......ddbbbbbbbbbbbbbbbbdd......",
    ".......ddbbbbbbbbbbbbbbdd.......",
    "........dddbbbbbbbbbbddd........",
    "...........dddddddddd...........",
    "................................",
};

constexpr int kTextX = 50, kTextY = 10, kIconXY = 10;

struct BoxSize {
  int text_width, font, width, height;
};

// The box for a text: 190 pixels of text in the default control font; an
// information text that would need more than 300 pixels of height gets 500
// pixels in the standard font. A box never grows beyond the screen's room
// for windows (the text is cut there).
BoxSize box_size(const std::string& text, bool may_widen) {
  BoxSize b{kvbox_text_width, kvcontrol_defaultfont(), 0, 0};
  b.height = kvbox_height(text.c_str(), b.text_width, b.font);
  if (may_widen && b.height > kvbox_wide_after) {
    b.text_width = kvbox_wide_text_width;
    b.font = -1;
    b.height = kvbox_height(text.c_str(), b.text_width, b.font);
  }
  b.width = b.text_width + 60;
  const int room = kvsetting("maxwindowys") - kvsetting("windowcaptionheight") - 2 * kvsetting("windowbordersize");
  if (room > 100) b.height = std::min(b.height, room);
  return b;
}

// The icon and the wrapped text on the box's page.
void draw_box(kvWindow& box, const std::string& text, const BoxSize& b) {
  kvView& page = box.standardView();
  page.answer(KVG_XPM, kIconXY, kIconXY, reinterpret_cast<intptr_t>(kInfoIcon), 0, 0, 0, 0, 0);
  kvfont_wraptext(page.page(), b.font, kTextX, kTextY, b.text_width, b.height - 60, kvcolor(KV_COLOR_TEXT),
                  text.c_str(), false);
  box.update();
}

std::string format_text(const char* format, va_list args) { return kivo::core::vformat(format, args); }

// A question with two buttons; true for the first (the default) or Enter.
bool ask_two(const std::string& text, const char* yes, const char* no) {
  kvHostKeeper keep;
  const BoxSize b = box_size(text, false);
  kvWindow box;
  if (!box.create(" ,x=50%,y=50%,xs=%d,ys=%d,NoSysMenu,noquit,modal,fontid=%d,noresize", b.width, b.height,
                  b.font))
    return false;
  kvButton first, second;
  // Buttons check their format as printf does: the per cents go in through "%s".
  first.create("%s", kvcfgstr_format("%s,x=25%,y=%d,xs=40%,default,fontid=%d", yes, b.height - 40, -1).c_str());
  second.create("%s", kvcfgstr_format("%s,x=75%,y=%d,xs=40%,fontid=%d", no, b.height - 40, -1).c_str());
  draw_box(box, text, b);
  const int code = kvwaitfor(5, second.codes[0], first.codes[0], box.codes[0], int(KV_KEY_ENTER), int(KV_KEY_ESCAPE));
  // Enter answers with the focused button, else with the default one.
  return code == first.codes[0] || (code == KV_KEY_ENTER && !second.hasFocus());
}

std::unique_ptr<kvWindow>& notice() {
  static std::unique_ptr<kvWindow> w;
  return w;
}

}  // namespace

int kvbox_height(const char* text, int text_width, int font) {
  const int h = kvfont_textheight(text_width, text ? text : "", font);
  return h < 20 ? 100 : h + 80;
}

void infoBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = format_text(format, args);
  va_end(args);
  kvHostKeeper keep;
  const BoxSize b = box_size(text, true);
  kvWindow box;
  if (!box.create("info,x=50%,y=50%,xs=%d,ys=%d,NoSysMenu,noquit,modal,fontid=%d,noresize", b.width, b.height,
                  b.font))
    return;
  kvButton ok;
  ok.create("%s", kvcfgstr_format("OK,x=50%,y=%d,xs=80%,default,fontid=%d", b.height - 40, -1).c_str());
  draw_box(box, text, b);
  kvwaitfor(4, ok.codes[0], box.codes[0], int(KV_KEY_ENTER), int(KV_KEY_ESCAPE));
}

bool askYesNo(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = format_text(format, args);
  va_end(args);
  return ask_two(text, "Yes", "No");
}

bool askJaNein(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = format_text(format, args);
  va_end(args);
  return ask_two(text, "Ja", "Nein");
}

bool askText(std::string& answer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string question = format_text(format, args);
  va_end(args);
  kvHostKeeper keep;
  kvWindow box;
  if (!box.create(" ,x=50%,y=50%,xs=%d,ys=150,NoSysMenu,noquit,modal,noresize,nosizemenu",
                  kvbox_text_width + 60))
    return false;
  kvButton ok, cancel;
  ok.create("%s", "OK,x=25%,y=80%,xs=40%,default");
  cancel.create("%s", "Cancel,x=75%,y=80%,xs=40%");
  kvLineInput input;
  input.create("x=50%,y=50%,xs=90%");
  kvView& page = box.standardView();
  kvfont_wraptext(page.page(), kvcontrol_defaultfont(), 5, 5, kvbox_text_width, 90, kvcolor(KV_COLOR_TEXT),
                  question.c_str(), false);
  box.update();
  input.focus();
  const int code = kvwaitfor(5, ok.codes[0], cancel.codes[0], box.codes[0], int(KV_KEY_ENTER), int(KV_KEY_ESCAPE));
  const bool yes = code == ok.codes[0] || (code == KV_KEY_ENTER && !cancel.hasFocus());
  if (yes) answer = input.getText();
  return yes;
}

void showNotice(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = format_text(format, args);
  va_end(args);
  closeNotice();
  {
    kvHostKeeper keep;
    const BoxSize b = box_size(text, false);
    auto w = std::make_unique<kvWindow>();
    if (!w->create("info,x=50%,y=50%,xs=%d,ys=%d,NoSysMenu,noquit,modal,fontid=%d,noresize", b.width, b.height,
                   b.font))
      return;
    draw_box(*w, text, b);
    static const bool hooked = kvatexit(closeNotice);
    (void)hooked;
    notice() = std::move(w);
  }
  kvwait(kvnotice_seconds);
}

void kvabout_box(const char* text) { infoBox("%s", text ? text : ""); }

namespace {
// Windows show the about text (five F12 presses) in a message box wherever
// a program links the message boxes.
[[maybe_unused]] const bool about_box_set = (kvwindow_set_about_box(kvabout_box), true);
}  // namespace

void closeNotice() { notice().reset(); }

bool noticeShown() { return notice() != nullptr; }
