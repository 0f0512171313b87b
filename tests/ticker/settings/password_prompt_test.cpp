// The password lock: the stored form, and the prompt answered right, wrong,
// with Escape, with Cancel and not at all.
#include "settings_fixture.h"
#include "ticker/settings/password_prompt.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"
#include "toolkit/widgets/dialog_fixture.h"

using kivo::port::Key;
using kivo::test::Script;

TEST(PasswordScrambling, RotatesLettersAndDigitsAndIsItsOwnInverse) {
  EXPECT_EQ(ScramblePassword("Secret-09"), "Frperg-54");
  EXPECT_EQ(ScramblePassword(ScramblePassword("Zz 123 äß")), "Zz 123 äß");
}

class PasswordPromptTest : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    TickerSettings.passwordOn = 1;
    TickerSettings.password = ScramblePassword("open5");
    // A prompt nobody answers would wait for ever: end every wait then.
    watchdog.then(300000, [] {
      ADD_FAILURE() << "the prompt was still waiting";
      kvquit();
    });
  }
  void Type(const std::string& text) {
    ctl().type_text(text);
    ctl().tap(Key::Enter);
  }
  Script watchdog;
};

TEST_F(PasswordPromptTest, RightPasswordOpensTheWindow) {
  Script s;
  s.then(100, [&] { Type("open5"); });
  openSettingsWindow(true);
  EXPECT_TRUE(s.finished());
  EXPECT_TRUE(TickerState.main.settingsOpen);
}

TEST_F(PasswordPromptTest, WrongPasswordTellsSoClearsTheFieldAndAsksAgain) {
  Script s;
  bool toldWrong = false;
  s.then(100, [&] { Type("guess"); })
      .then(200, [&] {
        kivo::port::headless::WindowInfo box;
        ctl().window(ctl().newest_window(), box);
        toldWrong = box.title != "Enter Password";
        ctl().tap(Key::Enter);  // OK of the message box
      })
      .then(200, [&] { Type("open5"); });  // a field still holding "guess" would fail
  openSettingsWindow(true);
  EXPECT_TRUE(s.finished());
  EXPECT_TRUE(toldWrong);
  EXPECT_TRUE(TickerState.main.settingsOpen);
}

TEST_F(PasswordPromptTest, EscapeCancelAndTheTimeOutGiveUpAndTheLineRuns) {
  const std::vector<std::function<void()>> endings = {
      [&] { ctl().tap(Key::Escape); },
      [&] {
        kivo::port::headless::WindowInfo prompt;
        ctl().window(ctl().newest_window(), prompt);
        // Cancel sits at three quarters of the 200-pixel wide prompt.
        ctl().click(prompt.client.x + 150, prompt.client.y + prompt.client.height - 30);
      },
      [] {},  // nobody answers: about two minutes later the prompt gives up
  };
  for (size_t i = 0; i < endings.size(); ++i) {
    CloseScrollerWin();
    Script s;
    s.then(100, endings[i]);
    const int64_t start = kivo::port::backend().clock().now_ms();
    openSettingsWindow(true);
    EXPECT_FALSE(TickerState.main.settingsOpen) << i;
    EXPECT_TRUE(LineWindow.open) << i;
    EXPECT_FALSE(TickerState.line.scrollSuspended) << i;
    if (i == 2) {
      EXPECT_GE(kivo::port::backend().clock().now_ms() - start, 120000);
      EXPECT_LT(kivo::port::backend().clock().now_ms() - start, 123000);
    }
  }
}

TEST_F(PasswordPromptTest, MarkerAndStartUpOpenWithoutAsking) {
  openSettingsWindow(false);
  EXPECT_TRUE(TickerState.main.settingsOpen);
}
