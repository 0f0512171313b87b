// A GUIScript page in a window on a real X server: real clicks and keys
// reach the named controls, and the screen shows what the page drew.
#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/core/window/window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/widgets/guiscript/guiscript.h"
#include "toolkit/widgets/views/views.h"
#include "screen_count.h"
#include "widget_x11_fixture.h"

namespace kivo::test {
namespace {

class GuiScriptX11 : public WidgetX11Test {
 protected:
  void SetUp() override {
    WidgetX11Test::SetUp();
    if (IsSkipped() || HasFailure()) return;
    open("Page,x=200,y=150,xs=400,ys=200,notitle,noquit,bgcolor=ffffff");
  }
  void TearDown() override {
    page_.clear();
    WidgetX11Test::TearDown();
  }
  // Pumps until the page names a code of the control.
  bool wait_for(const char* name, bool input = false) {
    return pump_until([&] {
      kvpump();
      bool seen = false;
      while (kvqueued()) {
        const int code = kvpollevent();
        seen |= input ? page_.isInputEvent(code, name) : page_.isControlEvent(code, name);
      }
      return seen;
    });
  }
  kvGUIScript page_;
};

TEST_F(GuiScriptX11, ClicksAndKeysReachTheNamedControls) {
  page_.layoutGrey("<y=20>Name <lineinput=liName,xs=150>\n\n<button=btOK,OK,xs=80><checkbox=cbShow,Show>");
  const port::Rect c = client();
  const kvControl* ok = page_.find("btOK");
  ASSERT_NE(ok, nullptr);
  click(c.x + ok->x + 10, c.y + ok->y + 5);
  ASSERT_TRUE(wait_for("btOK"));
  const kvControl* field = page_.find("liName");
  click(c.x + field->x + 10, c.y + field->y + 5);
  ASSERT_TRUE(pump_until([&] { kvpump(); return page_.hasFocus("liName"); }));
  tap(XK_a);
  ASSERT_TRUE(wait_for("liName", true));
  std::string text;
  ASSERT_TRUE(page_.getText("liName", text));
  EXPECT_EQ(text, "a");
  const kvControl* box = page_.find("cbShow");
  click(c.x + box->x + 5, c.y + box->y + box->height / 2);
  ASSERT_TRUE(wait_for("cbShow"));
  EXPECT_EQ(page_.getValue("cbShow"), 1);
}

TEST_F(GuiScriptX11, TheScreenShowsThePage) {
  page_.layoutGrey("<y=10><fillrect=60,30,2060c0><y=60><button=btOK,OK,xs=80><tabbar=tb,tabs=A|B,style=2>");
  pump_for(300);
  kvpump();
  const ScreenCount shown = count_screen(win().llwin.pxmap, client(), 0x2060C0);
  ASSERT_TRUE(shown.grabbed);
  EXPECT_EQ(shown.differing, 0);
  EXPECT_EQ(shown.colour, 60 * 30);
}

}  // namespace
}  // namespace kivo::test
