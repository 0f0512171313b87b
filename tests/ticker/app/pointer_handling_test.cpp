// Pointer and keys on the line, on the virtual desktop: clicks and drags,
// pauses, the wheel, the right and middle buttons, links under the pointer
// and key markers.
#include "ticker/app/pointer_handling.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "ticker/content/text_assembly.h"
#include "ticker/core/code_table.h"
#include "ticker/display/glyph_pages.h"
#include "ticker/control/desktop_placement.h"
#include "ticker/display/line_fixture.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/window/window.h"
#include "toolkit/port/headless/control.h"
#include "toolkit/widgets/views/views.h"

namespace {

using kivo::port::Rect;
using kivo::port::headless::control;

class PointerTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    setenv("KIVO_OPENER", "/bin/true", 1);
    DesktopPlacement = DesktopPlacementRecord{};
    PointerState = PointerStateRecord{};
    TickerState.main.ignoreNextClick = false;
    TickerState.main.settingsOpen = false;
    TickerSettings.dontStopMouse = 0;  // a click opens links
    LinkTable.urls = {"http://example.org/world"};
    TextAssembly.origin = TextOrigin::web;
    ReadInitialWorkArea();
    OpenLine();
    // "Hello world": the second word carries link 1.
    SetText("Hello world");
    for (int i = 6; i < 11; ++i) TickerText.link[size_t(i)] = 1;
  }
  void TearDown() override {
    if (DesktopPlacement.reserved) RestoreWorkArea();
    LeaveTray();
    unsetenv("KIVO_OPENER");
    LinkTable.urls.clear();
    LineTest::TearDown();
  }

  // Dispatches what was injected; every code goes to the line's handler.
  // Returns the codes of the keys pressed on the way.
  std::vector<int> Deliver() {
    std::vector<int> keys;
    for (int round = 0; round < 4; ++round) {
      do {
        kvpump();
      } while (kvtick_pending() > 0);
      if (!kvqueued()) break;
      while (kvqueued()) {
        const int code = kvpollevent();
        if (code > 0 && code < kvwindow_keyup_offset) keys.push_back(code);
        HandleLineEvent(code);
      }
    }
    return keys;
  }
  int LineLeft() { return kvllgui_clientx(&LineWindow.window.llwin); }
  int LineTop() { return kvllgui_clienty(&LineWindow.window.llwin); }
  // The client x of the middle of position `p` of the text.
  int MiddleOf(int p) {
    int x = 0;
    for (int i = 0; i < p; ++i) x += Width(TickerText.codes[size_t(i)]);
    return x + Width(TickerText.codes[size_t(p)]) / 2;
  }
  // Presses at client (x, y) of the line, moves by (dx, dy), releases.
  void PressMoveRelease(int x, int y, int dx, int dy, int button = 1) {
    auto* c = control();
    advance_ms(600);  // not a double click with the press before
    c->move_pointer(LineLeft() + x, LineTop() + y);
    c->press(button);
    Deliver();
    c->move_pointer(LineLeft() + x + dx, LineTop() + y + dy);
    Deliver();
    c->release(button);
    Deliver();
  }
  std::string Log() {
    std::ifstream in(InAppData("vabrel.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  Rect WorkArea() { return kivo::port::backend().desktop().work_area(); }
};

TEST_F(PointerTest, FourPixelsStillOpenTheLinkFivePixelsDragTheLine) {
  struct Case {
    int dx, dy;
    bool opens;
  } cases[] = {{0, 0, true}, {4, 0, true}, {-4, 4, true}, {5, 0, false}, {0, -5, false}, {-7, 2, false}};
  for (const Case& c : cases) {
    const int x0 = TickerSettings.lineX, y0 = TickerSettings.lineY;
    const int before = Count(Log(), "open [1] http://example.org/world");
    PressMoveRelease(MiddleOf(7), 5, c.dx, c.dy);
    const bool opened = Count(Log(), "open [1] http://example.org/world") > before;
    EXPECT_EQ(opened, c.opens) << c.dx << "," << c.dy;
    const int moved = c.opens ? 0 : 1;
    EXPECT_EQ(TickerSettings.lineX, x0 + moved * c.dx) << c.dx << "," << c.dy;
    EXPECT_EQ(TickerSettings.lineY, y0 + moved * c.dy) << c.dx << "," << c.dy;
    EXPECT_EQ(LineLeft(), TickerSettings.lineX);
    EXPECT_FALSE(PointerState.buttonHeld);
  }
  // A click on the first word: no link there.
  PressMoveRelease(MiddleOf(1), 5, 0, 0);
  EXPECT_NE(Log().find("message [1] has no link(2)"), std::string::npos);
}

TEST_F(PointerTest, DraggingADockedLineGivesTheWorkAreaBack) {
  TickerSettings.fixBottom = 1;
  TickerSettings.resizeDesktop = 1;
  OpenScrollerWin();
  ReserveWorkArea(false);
  ASSERT_EQ(WorkArea(), (Rect{0, 0, 1920, 1080 - LineHeight()}));
  PressMoveRelease(MiddleOf(2), 5, 0, -30);
  EXPECT_EQ(TickerSettings.resizeDesktop, 0);
  EXPECT_EQ(TickerSettings.fixBottom, 0);
  EXPECT_FALSE(DesktopPlacement.reserved);
  EXPECT_EQ(WorkArea(), (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(TickerSettings.lineY, 1080 - LineHeight() - 30);
  EXPECT_EQ(FrameParams.lineY, TickerSettings.lineY) << "the frames learn the new place";
}

TEST_F(PointerTest, PauseByClickWithDontStopMouseAndByMovingWithout) {
  TickerSettings.dontStopMouse = 1;
  PressMoveRelease(MiddleOf(7), 5, 0, 0);
  EXPECT_EQ(TickerState.handOver.pauseCountdown, kClickPauseMs) << "the first click stops the line";
  EXPECT_EQ(Log().find("open [1]"), std::string::npos) << "a click pauses instead of opening";
  PressMoveRelease(MiddleOf(7), 5, 0, 0);
  EXPECT_EQ(TickerState.handOver.pauseCountdown, 0) << "the second click lets it go on";
  // Moving on the line keeps the pause up; it ends ten seconds later.
  PressMoveRelease(MiddleOf(7), 5, 0, 0);
  advance_ms(4000);
  control()->move_pointer(LineLeft() + 30, LineTop() + 4);
  Deliver();
  EXPECT_EQ(TickerState.handOver.pauseCountdown, kClickPauseMs);
  advance_ms(10100);
  EXPECT_EQ(TickerState.handOver.pauseCountdown, 0);
  // A double click opens the link.
  control()->move_pointer(LineLeft() + MiddleOf(7), LineTop() + 5);
  for (int i = 0; i < 2; ++i) {
    control()->press(1);
    control()->release(1);
  }
  Deliver();
  EXPECT_NE(Log().find("open [1] http://example.org/world"), std::string::npos);

  // Without dontStopMouse a moving pointer rests the line for a second.
  TickerSettings.dontStopMouse = 0;
  TickerState.handOver.pauseCountdown = 0;
  TickerState.line.scrollSuspended = false;
  control()->move_pointer(LineLeft() + 20, LineTop() + 3);
  Deliver();
  EXPECT_EQ(TickerState.handOver.pauseCountdown, kMovePauseMs);
  TickerState.handOver.pauseCountdown = 0;
  TickerSettings.fullScreen = 1;
  control()->move_pointer(LineLeft() + 25, LineTop() + 3);
  Deliver();
  EXPECT_EQ(TickerState.handOver.pauseCountdown, 0) << "a full-screen line never rests";
  TickerState.line.scrollSuspended = true;
}

TEST_F(PointerTest, MiddleButtonHidesUnlessPasswordAndDenyHide) {
  struct Case {
    int passwordOn, denyHide;
    bool hides;
  } cases[] = {{0, 0, true}, {1, 0, true}, {0, 1, true}, {1, 1, false}};
  for (const Case& c : cases) {
    TickerSettings.passwordOn = c.passwordOn;
    TickerSettings.denyHide = c.denyHide;
    PressMoveRelease(20, 5, 0, 0, 2);
    EXPECT_EQ(TickerState.line.inTray.load(), c.hides) << c.passwordOn << c.denyHide;
    if (TickerState.line.inTray) {
      ASSERT_TRUE(control()->click_tray(LineWindow.window.llwin.handle, 1));
      Deliver();
      RestoreFromTray();
    }
  }
}

TEST_F(PointerTest, IgnoreMouseAndTheSynthesisedClick) {
  TickerSettings.ignoreMouse = 1;
  PressMoveRelease(MiddleOf(7), 5, 10, 0);
  EXPECT_EQ(TickerSettings.lineX, 0);
  EXPECT_EQ(Log().find("open [1]"), std::string::npos);
  TickerSettings.ignoreMouse = 0;
  // The click the hover handling made to bring the line forward is not the
  // user's: it opens nothing; the next one does.
  TickerState.main.ignoreNextClick = true;
  PressMoveRelease(MiddleOf(7), 5, 0, 0);
  EXPECT_FALSE(TickerState.main.ignoreNextClick);
  EXPECT_EQ(Log().find("open [1]"), std::string::npos);
  PressMoveRelease(MiddleOf(7), 5, 0, 0);
  EXPECT_NE(Log().find("open [1]"), std::string::npos);
}

TEST_F(PointerTest, LinkUnderPointerFollowsScrollPositionFrameAndWrap) {
  int text = 0;  // the text's width
  for (int i = 0; i < 11; ++i) text += Width(TickerText.codes[size_t(i)]);
  struct Case {
    double scroll;
    int frameWidth, x;
    int position;
  } cases[] = {
      {0, 0, MiddleOf(7), 7},
      {double(MiddleOf(6)), 0, 0, 6},          // scrolled: the left edge shows "w"
      {0, 3, MiddleOf(7) + 3, 7},              // a frame all round shifts the text
      {0, 0, text + MiddleOf(1), 1},           // after the end the text starts again
      {double(text), 0, 3 * text + MiddleOf(7), 7},
  };
  for (const Case& c : cases) {
    ScrollPosition = c.scroll;
    TickerSettings.frameWidth = c.frameWidth;
    TickerSettings.frameStyle = 0;
    TakeFrameParameters();
    EXPECT_EQ(PositionAtLinePixel(c.x), c.position) << c.scroll << " " << c.x;
  }
  SetText("");
  EXPECT_EQ(PositionAtLinePixel(10), -1);
}

TEST_F(PointerTest, WideGlyphsAndShapedRunsTakeTheirDrawnWidthForClicks) {
  SetText("Hi ab!");
  const int han = CodeForUnicode(0x4E2D), run = CodeForRun(U"\u0915\u094D\u0937");
  ASSERT_TRUE(IsWideCode(han));
  ASSERT_TRUE(IsWideCode(run));
  TickerText.codes[3] = uint16_t(han);
  TickerText.codes[4] = uint16_t(run);
  RenderWideGlyphs(TickerText);
  const GlyphPlace* hanPlace = PlaceOf(FontSlots[0].pages, han);
  const GlyphPlace* runPlace = PlaceOf(FontSlots[0].pages, run);
  ASSERT_NE(hanPlace, nullptr);
  ASSERT_NE(runPlace, nullptr);
  const int start = Width('H') + Width('i') + Width(' ');
  ScrollPosition = 0;
  TakeFrameParameters();
  EXPECT_EQ(PositionAtLinePixel(start + hanPlace->width / 2), 3);
  EXPECT_EQ(PositionAtLinePixel(start + hanPlace->width + runPlace->width / 2), 4);
  EXPECT_EQ(PositionAtLinePixel(start + hanPlace->width + runPlace->width + 1), 5);
}

TEST_F(PointerTest, WheelMovesTheTextByTenBlanks) {
  ScrollPosition = 500;
  control()->move_pointer(LineLeft() + 10, LineTop() + 5);
  control()->wheel(-1);
  Deliver();
  EXPECT_EQ(ScrollPosition.load(), 500 + 10 * Width(' '));
  EXPECT_EQ(TickerState.handOver.pauseCountdown, kClickPauseMs);
  control()->wheel(1);
  control()->wheel(1);
  Deliver();
  EXPECT_EQ(ScrollPosition.load(), 500 - 10 * Width(' '));
}

TEST_F(PointerTest, KeyMarkersTypeTheirKeysOnceWhileTheyCrossTheLine) {
  // The last marker of each frame while "12" crosses the line, then the
  // end marker, nothing, and "12" again.
  const std::vector<int> frames = {0, 333, 333, 333, 333, 321, 321, 0, 333};
  std::vector<int> keys;
  for (int k : frames) {
    HandleKeyMarker(k);
    const std::vector<int> arrived = Deliver();
    keys.insert(keys.end(), arrived.begin(), arrived.end());
  }
  EXPECT_EQ(keys, (std::vector<int>{'1', '2', KV_KEY_ENTER, '1', '2', KV_KEY_ENTER}));
  EXPECT_EQ(Count(Log(), "SendKey 13 (alt=0)"), 2);

  struct Case {
    int marker;
    std::vector<int> keys;
  } cases[] = {
      {320, {' '}},
      {322, {'1', KV_KEY_ENTER}},
      {330, {'9', KV_KEY_ENTER}},
      {331, {'1', '0', KV_KEY_ENTER}},
      {420, {'9', '9', KV_KEY_ENTER}},
      {421, {}},
      {321, {}},
      {300, {}},
  };
  for (const Case& c : cases) {
    HandleKeyMarker(0);
    HandleKeyMarker(c.marker);
    EXPECT_EQ(Deliver(), c.keys) << c.marker;
  }
  // Not while the settings window is open, and not later either.
  HandleKeyMarker(0);
  TickerState.main.settingsOpen = true;
  HandleKeyMarker(333);
  TickerState.main.settingsOpen = false;
  HandleKeyMarker(333);
  EXPECT_TRUE(Deliver().empty());
}

}  // namespace
