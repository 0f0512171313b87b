// kvWindow on a real X server: real clicks and keys become the window's
// codes, the close button reports without closing a "noquit" window, and
// what the page holds is what the screen shows.
#include <algorithm>
#include <vector>

#include "toolkit/core/config/config.h"
#include "toolkit/core/window/window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/widgets/views/views.h"
#include "widget_x11_fixture.h"
#include "screen_count.h"

namespace kivo::test {
namespace {

using WindowX11 = WidgetX11Test;

TEST_F(WindowX11, ClicksAndKeysFireTheWindowsCodes) {
  open("Codes,x=100,y=100,xs=300,ys=200,noquit,cys=600");
  const port::Rect c = client();
  click(c.x + 40, c.y + 50);
  ASSERT_TRUE(wait_code(win().codes[1]));
  EXPECT_EQ(win().standardView().lastevent[0], 40);
  EXPECT_EQ(win().standardView().lastevent[1], 50);
  tap(XK_F5);
  ASSERT_TRUE(wait_code(309 + kvwindow_keyup_offset));
  EXPECT_NE(std::find(posted_.begin(), posted_.end(), 309), posted_.end());
  // The wheel away from the user scrolls the page back up.
  win().standardView().scrollTo(200);
  move_pointer(c.x + 10, c.y + 10);
  button(4, true);
  button(4, false);
  ASSERT_TRUE(wait_code(win().codes[12]));
  EXPECT_EQ(win().standardView().scrollY, 200 - 600 / 20);
}

TEST_F(WindowX11, CloseButtonOfANoquitWindowOnlyReports) {
  open("Noquit,x=100,y=100,xs=200,ys=100,noquit");
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = ::Window(win().llwin.handle);
  e.xclient.message_type = atom("WM_PROTOCOLS");
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(raw_, ::Window(win().llwin.handle), False, NoEventMask, &e);
  XSync(raw_, False);
  ASSERT_TRUE(wait_code(win().codes[0]));
  EXPECT_TRUE(win().created);
  EXPECT_TRUE(kvrunning());
}

TEST_F(WindowX11, TheScreenShowsThePage) {
  open("Page,x=300,y=200,xs=240,ys=120,notitle,cys=400,bgcolor=ffffff");
  win().fillrect(10, 10, 100, 50, 0x2060C0);
  win().text(20, 80, 0x000000, "kivo %d", 7);
  win().standardView().redraw();
  pump_for(100);
  const ScreenCount shown = count_screen(win().llwin.pxmap, client(), 0x2060C0);
  ASSERT_TRUE(shown.grabbed);
  EXPECT_EQ(shown.differing, 0);
  EXPECT_EQ(shown.colour, 100 * 50);
}

}  // namespace
}  // namespace kivo::test
