// Message boxes: sizes of short and long texts, the buttons, Enter, Escape
// and the window's close in the questions, the text question, the notice,
// the program quitting, and the application's page kept as it was.
#include "toolkit/core/font/font.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/dialog_fixture.h"
#include "toolkit/widgets/dialogs/messagebox.h"

namespace {

using kivo::port::Key;
using kivo::test::Script;

class MessageBoxTest : public kivo::test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    open();
  }
  // The box seen while it waits, then a step that answers it.
  kivo::port::headless::WindowInfo seen;
  Script& answer(Script& s, std::function<void()> step) {
    return s.then(20, [this, step] {
      seen = dialog();
      step();
    });
  }
};

TEST_F(MessageBoxTest, AOneLineTextGivesTheSmallBoxWithOkFortyPixelsAboveTheBottom) {
  Script s;
  int32_t background = -1, above = -1, ring = -1, top = -1;
  answer(s, [&] {
    // The OK button (80 % of the width, centred) starts 40 pixels above the bottom.
    auto at = [&](int x, int y) { return ctl().screen_pixel(seen.client.x + x, seen.client.y + y); };
    background = at(3, 58);
    above = at(125, 58);
    ring = at(125, 59);  // the default button's black ring, one pixel outside it
    top = at(125, 60);
    click_in_dialog(125, seen.client.height - 30);
  });
  infoBox("Saved.");
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(seen.title, "info");
  EXPECT_EQ(seen.client.width, kvbox_text_width + 60);
  EXPECT_EQ(seen.client.height, 100);
  EXPECT_EQ(above, background);
  EXPECT_EQ(ring, 0x000000);
  EXPECT_NE(top, background);
  EXPECT_NE(dialog().id, seen.id) << "the box is gone";
}

TEST_F(MessageBoxTest, AVeryLongTextWidensTheBox) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "A long line of words in the box. ";
  Script s;
  answer(s, [&] { ctl().tap(Key::Enter); });
  infoBox("%s", text.c_str());
  EXPECT_EQ(seen.client.width, kvbox_wide_text_width + 60);
  EXPECT_EQ(seen.client.height, kvbox_height(text.c_str(), kvbox_wide_text_width, -1));
  EXPECT_EQ(kvbox_height("", 190, -1), 100);
}

TEST_F(MessageBoxTest, QuestionsAnswerByButtonEnterEscapeAndClose) {
  const int h = 100;  // one line of text
  struct Case {
    const char* what;
    std::function<void()> act;
    bool expected;
  } cases[] = {
      {"Yes", [&] { click_in_dialog(60, h - 30); }, true},
      {"No", [&] { click_in_dialog(187, h - 30); }, false},
      {"Enter", [this] { ctl().tap(Key::Enter); }, true},
      {"Escape", [this] { ctl().tap(Key::Escape); }, false},
      {"close", [this] { ctl().request_close(dialog().id); }, false},
      // Tab gives "Yes" the focus, a second Tab "No": Enter then answers no.
      {"Enter on No",
       [this] {
         ctl().tap(Key::Tab);
         ctl().tap(Key::Tab);
         ctl().tap(Key::Enter);
       },
       false},
  };
  for (auto& c : cases) {
    Script s;
    answer(s, [&] { c.act(); });
    EXPECT_EQ(askYesNo("Delete %d files?", 3), c.expected) << c.what;
    EXPECT_EQ(seen.client.height, h);
  }
  Script ja;
  answer(ja, [&] { click_in_dialog(60, h - 30); });
  EXPECT_TRUE(askJaNein("Wirklich?"));
  Script quit;
  quit.then(20, [] { kvquit(); });
  EXPECT_FALSE(askYesNo("Still there?"));
}

TEST_F(MessageBoxTest, TheTextQuestionReturnsTheTypedTextOnlyWhenConfirmed) {
  std::string text = "unchanged";
  Script cancel;
  answer(cancel, [&] {
    ctl().type('x');
    click_in_dialog(187, 150 * 80 / 100 + 5);
  });
  EXPECT_FALSE(askText(text, "Name?"));
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(seen.client.height, 150);
  Script typed;
  answer(typed, [&] {
    for (char c : std::string("Ticker")) ctl().type(uint32_t(c));
    ctl().tap(Key::Enter);
  });
  EXPECT_TRUE(askText(text, "Enter the name for this ticker:"));
  EXPECT_EQ(text, "Ticker");
  Script closed;
  answer(closed, [&] { ctl().request_close(dialog().id); });
  EXPECT_FALSE(askText(text, "Name?"));
  EXPECT_EQ(text, "Ticker");
}

TEST_F(MessageBoxTest, ANoticeStaysUntilTheNextOrUntilClosed) {
  showNotice("Loading %s", "feeds");
  ASSERT_TRUE(noticeShown());
  const auto first = dialog();
  EXPECT_EQ(first.title, "info");
  EXPECT_EQ(first.client.height, 100);
  showNotice("Still loading");
  EXPECT_NE(dialog().id, first.id);
  kivo::port::headless::WindowInfo gone;
  EXPECT_FALSE(ctl().window(first.id, gone)) << "the first notice was closed";
  closeNotice();
  EXPECT_FALSE(noticeShown());
}

TEST_F(MessageBoxTest, TheApplicationsPageStaysTheHostAndDrawingTarget) {
  kvcallback before_cb = nullptr, after_cb = nullptr;
  intptr_t before_obj = 0, after_obj = 0;
  kvstdout_get(&before_cb, &before_obj);
  Script s;
  answer(s, [&] { ctl().tap(Key::Enter); });
  infoBox("x");
  kvstdout_get(&after_cb, &after_obj);
  EXPECT_EQ(after_obj, before_obj);
  kvLineInput later;
  ASSERT_TRUE(later.create("x=10,y=10"));
  EXPECT_EQ(later.hostobj, reinterpret_cast<intptr_t>(&win().standardView()));
}

TEST_F(MessageBoxTest, FiveF12PressesShowTheAboutTextInABox) {
  Script s;
  answer(s, [&] { ctl().tap(Key::Enter); });
  for (int i = 0; i < 5; ++i) ctl().tap(Key::F12);
  settle();
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(seen.title, "info");
  EXPECT_EQ(seen.client.width, kvbox_wide_text_width + 60) << "the about text is long";
}

}  // namespace
