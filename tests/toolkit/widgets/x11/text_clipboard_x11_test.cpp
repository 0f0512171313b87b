// The text controls on a real X server: the clipboard against another X
// client (what a line input copies, the other program reads as UTF-8; what
// the other program offers, Ctrl+V pastes into a line input as one line and
// into an editor as its lines), and the keys of a popup menu, which the
// window manager never gives the focus.
#include <atomic>
#include <string>
#include <thread>

#include "toolkit/core/window/window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/views/views.h"
#include "widget_x11_fixture.h"

// Last: it brings Xlib, whose macros (Bool, None) would clash with the toolkit's names.
#include "toolkit/port/x11/clipboard_peer.h"

namespace kivo::test {
namespace {

class TextClipboardX11 : public WidgetX11Test {
 protected:
  void SetUp() override {
    WidgetX11Test::SetUp();
    if (IsSkipped() || HasFailure()) return;  // no X server (or a required one did not answer)
    open("Clipboard,x=100,y=100,xs=400,ys=260,noquit");
  }
  void ctrl(KeySym letter) {
    key(XK_Control_L, true);
    tap(letter);
    key(XK_Control_L, false);
  }
};

TEST_F(TextClipboardX11, WhatALineInputCopiesAnotherProgramReadsAsUtf8) {
  kvLineInput field;
  ASSERT_TRUE(field.create("x=20,y=20,xs=300"));
  field.setText("Gr\xFC\xDF" "e \x80 world");
  const port::Rect c = client();
  click(c.x + 30, c.y + 25);
  ASSERT_TRUE(settle([&] { return field.hasFocus(); }, 5000));
  ctrl(XK_a);
  ASSERT_TRUE(settle([&] { return field.hasSelection(); }));
  ctrl(XK_c);
  settle([] { return false; }, 200);

  ClipboardPeer peer;
  ASSERT_NE(peer.dpy, nullptr);
  std::string read;
  std::atomic<bool> done{false};
  std::thread other([&] {
    read = peer.request(peer.utf8);
    done = true;
  });
  settle([&] { return done.load(); }, 5000);
  other.join();
  EXPECT_EQ(read, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC world");
}

TEST_F(TextClipboardX11, AnotherProgramsTextPastesAsOneLineOrAsLines) {
  kvLineInput field;
  kvEdit editor;
  ASSERT_TRUE(field.create("x=20,y=20,xs=300"));
  ASSERT_TRUE(editor.create("x=20,y=60,xs=300,ys=150"));
  ClipboardPeer peer;
  ASSERT_NE(peer.dpy, nullptr);
  peer.serve("\xC3\x9C" "ber \xE2\x9C\x93\r\nzweite Zeile");
  settle([] { return false; }, 200);  // our SelectionClear arrives

  const port::Rect c = client();
  click(c.x + 30, c.y + 25);
  ASSERT_TRUE(settle([&] { return field.hasFocus(); }, 5000));
  ctrl(XK_v);
  EXPECT_TRUE(settle([&] { return !field.getText().empty(); }, 5000));
  EXPECT_EQ(field.getText(), "\xDC" "ber ? zweite Zeile");

  click(c.x + 40, c.y + 80);
  ASSERT_TRUE(settle([&] { return editor.hasFocus(); }, 5000));
  ctrl(XK_v);
  EXPECT_TRUE(settle([&] { return editor.lineCount() == 2; }, 5000));
  EXPECT_EQ(editor.getText(), "\xDC" "ber ?\nzweite Zeile");
  peer.stop_serving();
}

// Runs a step on the toolkit's timer while a menu waits.
struct Later {
  std::function<void()> step;
  explicit Later(int ms, std::function<void()> s) : step(std::move(s)) {
    kvtimer_add(&Later::fire, reinterpret_cast<intptr_t>(this), ms, 0);
  }
  ~Later() { kvtimer_remove(reinterpret_cast<intptr_t>(this), 0); }
  static intptr_t fire(intptr_t object, int, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                       intptr_t) {
    auto* l = reinterpret_cast<Later*>(object);
    kvtimer_remove(object, 0);
    l->step();
    return 0;
  }
};

TEST_F(TextClipboardX11, APopupMenuTakesTheKeysWhileItIsOpen) {
  const port::Rect c = client();
  {
    Later keys(300, [&] {
      tap(XK_Down);
      tap(XK_Down);
      tap(XK_Return);
    });
    EXPECT_EQ(popupMenu("entries=One|-|Two|Three,x=%d,y=%d", c.x + 20, c.y + 20), 2);
  }
  {
    Later escape(300, [&] { tap(XK_Escape); });
    EXPECT_EQ(popupMenu("entries=One|Two,x=%d,y=%d", c.x + 20, c.y + 20), 0);
  }
  // The keyboard is the window's again.
  kvLineInput field;
  ASSERT_TRUE(field.create("x=20,y=20,xs=300"));
  field.focus();
  settle([] { return false; }, 200);  // the server has handled our ungrab
  tap(XK_x);
  EXPECT_TRUE(settle([&] { return field.getText() == "x"; }, 5000));
}

}  // namespace
}  // namespace kivo::test
