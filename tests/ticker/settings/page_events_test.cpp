// Each Settings page driven through its real controls: a table per page of
// (control, what the user does, the setting it must leave, the effect on
// the line), then the cases that need more than one step.
#include <functional>

#include "settings_fixture.h"
#include "ticker/settings/page_fill.h"
#include "ticker/settings/settings_tab.h"
#include "toolkit/widgets/slide.h"

using kivo::port::Key;

namespace {

enum class Act { Click, End, Up, Type, Row1 };
enum Effect : unsigned { kNone = 0, kLineReopened = 1, kTextRebuild = 2, kPageRebuilt = 4, kCycleRestarted = 8 };

struct Row {
  const char* control;
  Act act;
  std::function<bool()> setting;  // true when the setting is as expected
  unsigned effects;
  const char* typed = "";
};

const TickerSettingsRecord& S() { return TickerSettings; }

}  // namespace

class PageEventsTest : public SettingsWindowTest {
 protected:
  void OpenPage(int page) {
    TickerState.settingsTab = kTabSettings;
    SettingsWindow.settingsPage = page;
    openSettingsWindow(false);
    ctl().focus(Win().llwin.handle);
    Deliver();
  }
  void Do(const Row& r) {
    switch (r.act) {
      case Act::Click: Click(r.control); break;
      case Act::End: DragSlide(r.control, true); break;
      case Act::Up:
        Page().focus(r.control);
        Key(Key::Up);
        break;
      case Act::Type:
        Page().focus(r.control);
        ctl().type_text(r.typed);
        Deliver();
        break;
      case Act::Row1: {
        kvControl* c = Page().find(r.control);
        ASSERT_NE(c, nullptr);
        Click(r.control, 20, c->height / 2 + 6);
        break;
      }
    }
  }
  // Clicks the slide (which steps it and takes the focus), then sends it
  // to its end or its start with End or Home.
  void DragSlide(const char* name, bool toRight) {
    ASSERT_EQ(Page().kindOf(name), kvGUIKind::Slide) << name;
    Click(name, 3);
    Key(toRight ? Key::End : Key::Home);
  }
  void RunTable(int page, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      OpenPage(page);
      ASSERT_NE(Page().find(r.control), nullptr) << r.control;
      const auto line = LineWindow.window.llwin.handle;
      const int layouts = SettingsWindow.layouts;
      TickerState.newTextReady = false;
      TickerState.textShown = true;
      TickerState.downloadRequest = false;
      Do(r);
      EXPECT_TRUE(r.setting()) << "page " << page << " " << r.control;
      if (r.effects & kLineReopened) {
        EXPECT_NE(LineWindow.window.llwin.handle, line) << r.control;
      }
      if (r.effects & kTextRebuild) {
        EXPECT_TRUE(TickerState.newTextReady && !TickerState.textShown) << r.control;
      }
      if (r.effects & kCycleRestarted) {
        EXPECT_TRUE(TickerState.downloadRequest) << r.control;
      }
      if ((r.effects & kPageRebuilt) && TickerState.settingsOpen) {
        EXPECT_GT(SettingsWindow.layouts, layouts) << r.control;
      }
      RebuildRequestedText();
      EXPECT_TRUE(LineWindow.open) << r.control;
      EXPECT_FALSE(TickerState.scrollSuspended) << r.control;
    }
  }
};

TEST_F(PageEventsTest, SizeAndPosition) {
  TickerSettings.fixBottom = 1;
  RunTable(1, {
                  {"slWidth", Act::End, [] { return S().lineWidth == 1366 && S().fixBottom == 0; }, kLineReopened},
                  {"udWidth", Act::Up, [] { return S().lineWidth == 1367; }, kLineReopened},
                  {"udYOffset", Act::Up, [] { return S().yOffset == 3; }, kLineReopened},
                  {"slHeight", Act::End, [] { return S().yOffset > 2 && S().fixBottom == 0; }, kLineReopened},
                  {"udX", Act::Up, [] { return S().lineX == 1; }, kNone},
                  {"slX", Act::End, [] { return S().lineX == 1366; }, kNone},
                  {"slY", Act::End, [] { return S().lineY > 700 && S().resizeDesktop == 0; }, kNone},
                  {"udY", Act::Up, [] { return S().resizeDesktop == 0; }, kNone},
                  {"cbAlwaysOnTop", Act::Click, [] { return S().alwaysOnTop == 0 && S().overScreensaver == 0; },
                   kLineReopened | kPageRebuilt},
                  {"cbOnDesktop", Act::Click, [] { return S().stayOnDesktop == 1 && S().alwaysOnTop == 0; },
                   kLineReopened | kPageRebuilt},
                  {"cbResizeDesktop", Act::Click,
                   [] { return S().resizeDesktop == 1 && S().alwaysOnTop == 1 && S().stayOnDesktop == 0; },
                   kLineReopened},
                  {"cbOverScreensaver", Act::Click, [] { return S().overScreensaver == 1 && S().alwaysOnTop == 1; },
                   kNone},
                  {"btFixTop", Act::Click, [] { return S().fixTop == 1 && S().fixBottom == 0 && S().lineY == 0; },
                   kLineReopened | kPageRebuilt},
                  {"btFixBottom", Act::Click, [] { return S().fixBottom == 1 && S().fixTop == 0; },
                   kLineReopened | kPageRebuilt},
              });
}

TEST_F(PageEventsTest, SliderAtHalfOfTheScreenSetsHalfTheWidth) {
  OpenPage(1);
  DragSlide("slWidth", false);
  auto* slide = static_cast<kvSlide*>(Page().find("slWidth"));
  for (int i = 0; i < 10; ++i) Click("slWidth", slide->width - 5);  // ten steps of 5 per cent
  EXPECT_EQ(TickerSettings.lineWidth, 683);
  EXPECT_EQ(Page().getValue("udWidth"), 683);
  EXPECT_EQ(LineWindow.width, 683);
}

TEST_F(PageEventsTest, CheckingResizeDesktopShowsItsCompanions) {
  TickerSettings.stayOnDesktop = 1;
  TickerSettings.alwaysOnTop = 0;
  OpenPage(1);
  Click("cbResizeDesktop");
  EXPECT_EQ(Page().getValue("cbAlwaysOnTop"), 1);
  EXPECT_EQ(Page().getValue("cbOnDesktop"), 0);
}

TEST_F(PageEventsTest, FontAndColourSwitches) {
  TickerSettings.textColor2 = 0x123456;
  RunTable(2, {
                  {"cbAntialias", Act::Click, [] { return S().antialias == 1; }, kLineReopened | kTextRebuild},
                  {"cbSchattenschrift", Act::Click, [] { return S().shadowX == 3 && S().shadowY == -3; },
                   kLineReopened | kPageRebuilt},
                  {"cbFarbverlauf", Act::Click, [] { return S().textColor2 == S().textColor; },
                   kLineReopened | kPageRebuilt},
                  {"btShadowOK", Act::Click,
                   [] { return S().shadowX == 3 && S().shadowY == -3 && S().shadowDarken == 60; }, kLineReopened},
              });
}

TEST_F(PageEventsTest, SpeedTextSourceLanguageMouse) {
  RunTable(3, {{"slSpeed", Act::End, [] { return S().speed == 20; }, kNone},
               {"udSpeed", Act::Up, [] { return S().speed == 21 || S().speed == 20; }, kNone}});
  std::vector<Row> modes;
  static const char* boxes[] = {"cbMode0", "cbMode1", "cbMode2", "cbMode3", "cbMode4", "cbMode5"};
  for (int mode = 0; mode <= 5; ++mode)
    modes.push_back({boxes[mode], Act::Click,
                     [mode] { return S().messageMode == mode && TickerState.settingsTab == kTabMessages; },
                     kTextRebuild | kPageRebuilt | kCycleRestarted});
  modes.push_back({"liMsg", Act::Click, [] { return TickerState.settingsTab == kTabMessages; }, kPageRebuilt});
  RunTable(4, modes);
  RunTable(6, {{"cbMouseOff", Act::Click, [] { return S().ignoreMouse == 1; }, kNone}});
}

TEST_F(PageEventsTest, ChoosingGermanRedrawsThePageInGermanAtOnce) {
  OpenPage(5);
  Click("lbLanguage", 20, Page().find("lbLanguage")->height - 12);
  EXPECT_EQ(TickerSettings.language, 1);
  ASSERT_TRUE(TickerState.settingsOpen);
  EXPECT_EQ(Info().title, "Vabrel");
  EXPECT_EQ(Page().getValue("lbLanguage"), 1);
  auto* tabs = static_cast<kvTabBar*>(Page().find("Tab"));
  EXPECT_EQ(tabs->tabs[0].label, "Beispiele");
}

TEST_F(PageEventsTest, DesignDividerStartRssLinesPerformance) {
  RunTable(10, {{"udBorder", Act::Up, [] { return S().frameWidth == 1; }, kLineReopened},
                {"cbRahmen2", Act::Click, [] { return S().frameStyle == 2; }, kLineReopened}});
  TickerSettings.dividerOn = 1;
  TickerSettings.dividerImage = 1;
  RunTable(11, {{"cbDivider", Act::Click, [] { return S().dividerOn == 0 && S().dividerImage == 0; }, kTextRebuild},
                {"liDivider", Act::Type, [] { return S().dividerText.find('#') != std::string::npos; }, kTextRebuild,
                 "#"},
                {"cbDivColor", Act::Click, [] { return S().dividerColor == S().textColor; },
                 kLineReopened | kPageRebuilt}});
  RunTable(12, {{"cbWindowOnStart", Act::Click, [] { return S().windowOnStart == 0; }, kNone},
                {"slAutoStartVzg", Act::End, [] { return S().startDelay == 120; }, kNone},
                {"udLaufzeit", Act::Up, [] { return S().hideRunMinutes == 1; }, kNone},
                {"udPausenzeit", Act::Up, [] { return S().hidePauseMinutes == 1; }, kNone},
                {"udH", Act::Up, [] { return S().hideStartHour == 1; }, kNone},
                {"udM", Act::Up, [] { return S().hideStartMinute == 1; }, kNone}});
  RunTable(13, {{"cbHeadlinesOnly", Act::Click, [] { return S().showDescription == 0; }, kTextRebuild},
                {"cbTitle", Act::Click, [] { return S().showTitle == 0; }, kTextRebuild},
                {"cbMaxNews", Act::Click, [] { return S().maxNews == 10; }, kNone},
                {"udMaxNews", Act::Up, [] { return S().maxNews == 11; }, kNone}});
  RunTable(16, {{"cbGDI", Act::Click, [] { return S().gdiMode == 1; }, kLineReopened | kTextRebuild},
                {"cbDirectX", Act::Click, [] { return S().gdiMode == 0; }, kLineReopened | kTextRebuild},
                {"slSync", Act::End, [] { return S().syncLine == 768; }, kNone},
                {"cbAutoSync", Act::Click, [] { return S().syncLine == -1; }, kNone},
                {"btReLoad", Act::Click, [] { return true; }, kLineReopened}});
}

TEST_F(PageEventsTest, FillShowsTheSettingsRecord) {
  TickerSettings.maxNews = 0;
  TickerSettings.speed = 4;
  TickerSettings.shadowX = 2;
  OpenPage(13);
  EXPECT_EQ(Page().getValue("cbMaxNews"), 0);
  EXPECT_EQ(Page().getValue("udMaxNews"), 0);
  OpenPage(3);
  EXPECT_EQ(Page().getValue("slSpeed"), 20);
  EXPECT_EQ(Page().getValue("udSpeed"), 4);
  OpenPage(2);
  EXPECT_EQ(Page().getValue("cbSchattenschrift"), 1);
  EXPECT_EQ(Page().getValue("slShadowX"), 52);
  EXPECT_EQ(FontDescription("Arial,points=10"), "Arial 10");
  EXPECT_EQ(FontDescription("Courier New,points=36,bold"), "Courier New 36 bold");
  EXPECT_EQ(FontDescription("Verdana"), "Verdana 12");
  EXPECT_EQ(MonitorListName(" ./\\DISPLAY2"), "DISPLAY2");
}

TEST_F(PageEventsTest, SecondLineHasNoStartControlsAndOneMonitorNoList) {
  TickerState.secondInstance = true;
  OpenPage(12);
  EXPECT_EQ(Page().find("cbAutostart"), nullptr);
  OpenPage(15);
  EXPECT_EQ(Page().find("lbMonitore"), nullptr);
}
