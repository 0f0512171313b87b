// Each Settings page driven through its real controls: a table per page of
// (control, what the user does, the setting it must leave, the effect on
// the line), then the cases that need more than one step.
#include <filesystem>
#include <fstream>
#include <functional>

#include "settings_fixture.h"
#include "ticker/control/settings_file.h"
#include "ticker/control/shutdown.h"
#include "ticker/settings/page_events.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/desktop.h"
#include "ticker/settings/page_fill.h"
#include "ticker/settings/settings_tab.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/xbase/xbase.h"
#include "toolkit/widgets/controls/controls.h"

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
      TickerState.line.newTextReady = false;
      TickerState.line.textShown = true;
      TickerState.main.downloadRequest = false;
      Do(r);
      EXPECT_TRUE(r.setting()) << "page " << page << " " << r.control;
      if (r.effects & kLineReopened) {
        EXPECT_NE(LineWindow.window.llwin.handle, line) << r.control;
      }
      if (r.effects & kTextRebuild) {
        EXPECT_TRUE(TickerState.line.newTextReady && !TickerState.line.textShown) << r.control;
      }
      if (r.effects & kCycleRestarted) {
        EXPECT_TRUE(TickerState.main.downloadRequest) << r.control;
      }
      if ((r.effects & kPageRebuilt) && TickerState.main.settingsOpen) {
        EXPECT_GT(SettingsWindow.layouts, layouts) << r.control;
      }
      RebuildRequestedText();
      EXPECT_TRUE(LineWindow.open) << r.control;
      EXPECT_FALSE(TickerState.line.scrollSuspended) << r.control;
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

TEST_F(PageEventsTest, FixSwitchesReserveTheStripAndResizeDesktopOffGivesItBack) {
  auto workArea = [] { return kivo::port::backend().desktop().work_area(); };
  OpenPage(1);
  Click("btFixBottom");
  EXPECT_TRUE(DesktopPlacement.reserved);
  EXPECT_EQ(S().lineY, 768 - LineHeight());
  EXPECT_EQ(workArea(), (kivo::port::Rect{0, 0, 1366, 768 - LineHeight()}));
  OpenPage(1);
  Click("btFixTop");
  EXPECT_EQ(S().lineY, 0);
  EXPECT_EQ(workArea().y, LineHeight() + 2 * S().yOffset);
  OpenPage(1);
  Click("cbResizeDesktop");
  EXPECT_EQ(S().resizeDesktop, 0);
  EXPECT_FALSE(DesktopPlacement.reserved);
  EXPECT_EQ(workArea(), (kivo::port::Rect{0, 0, 1366, 768}));
}

TEST_F(PageEventsTest, FontAndColourSwitches) {
  TickerSettings.textColor2 = 0x123456;
  TickerSettings.backgroundColor2 = 0x654321;
  RunTable(2, {
                  {"cbAntialias", Act::Click, [] { return S().antialias == 1; }, kLineReopened | kTextRebuild},
                  {"cbSchattenschrift", Act::Click, [] { return S().shadowX == 3 && S().shadowY == -3; },
                   kLineReopened | kPageRebuilt},
                  {"cbFarbverlauf", Act::Click, [] { return S().textColor2 == S().textColor; },
                   kLineReopened | kPageRebuilt},
                  {"cbHGFarbverlauf", Act::Click, [] { return S().backgroundColor2 == S().backgroundColor; },
                   kLineReopened | kPageRebuilt},
                  // The colour of the screen under the hidden line, both background colours.
                  {"btBGColorFromBG", Act::Click,
                   [] { return S().backgroundColor != 0x004080 && S().backgroundColor2 == S().backgroundColor; },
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
                     [mode] { return S().messageMode == mode && TickerState.main.settingsTab == kTabMessages; },
                     kTextRebuild | kPageRebuilt | kCycleRestarted});
  modes.push_back({"liMsg", Act::Click, [] { return TickerState.main.settingsTab == kTabMessages; }, kPageRebuilt});
  RunTable(4, modes);
  RunTable(6, {{"cbMouseOff", Act::Click, [] { return S().ignoreMouse == 1; }, kNone}});
}

TEST_F(PageEventsTest, ChoosingGermanRedrawsThePageInGermanAtOnce) {
  OpenPage(5);
  Click("lbLanguage", 20, Page().find("lbLanguage")->height - 12);
  EXPECT_EQ(TickerSettings.language, 1);
  ASSERT_TRUE(TickerState.main.settingsOpen);
  EXPECT_EQ(Info().title, "Vabrel");
  EXPECT_EQ(Page().getValue("lbLanguage"), 1);
  auto* tabs = static_cast<kvTabBar*>(Page().find("Tab"));
  EXPECT_EQ(tabs->tabs[0].label, "Beispiele");
}

TEST_F(PageEventsTest, DesignDividerStartRssLinesPerformance) {
  TickerSettings.logoMode = 0;
  TickerSettings.logoFile = Picture(dir.file("logo.bmp"));
  TickerSettings.dividerImageFile = Picture(dir.file("divider.bmp"));
  RunTable(10, {{"udBorder", Act::Up, [] { return S().frameWidth == 1; }, kLineReopened},
                {"cbRahmen0", Act::Click, [] { return S().frameStyle == 0; }, kLineReopened},
                {"cbRahmen1", Act::Click, [] { return S().frameStyle == 1; }, kLineReopened},
                {"cbRahmen2", Act::Click, [] { return S().frameStyle == 2; }, kLineReopened},
                {"cbRahmen3", Act::Click, [] { return S().frameStyle == 3; }, kLineReopened},
                {"cbLogoR", Act::Click, [] { return S().logoMode == 2; }, kLineReopened | kPageRebuilt},
                {"cbLogoL", Act::Click, [] { return S().logoMode == 1; }, kLineReopened | kPageRebuilt},
                {"cbLogoL", Act::Click, [] { return S().logoMode == 0; }, kLineReopened | kPageRebuilt}});
  TickerSettings.dividerOn = 1;
  TickerSettings.dividerImage = 1;
  RunTable(11, {{"cbDivider", Act::Click, [] { return S().dividerOn == 0 && S().dividerImage == 0; }, kTextRebuild},
                {"liDivider", Act::Type, [] { return S().dividerText.find('#') != std::string::npos; }, kTextRebuild,
                 "#"},
                {"cbDivColor", Act::Click, [] { return S().dividerColor == S().textColor; },
                 kLineReopened | kPageRebuilt},
                {"cbTrennzeichenImage", Act::Click, [] { return S().dividerImage == 1 && S().dividerOn == 1; },
                 kTextRebuild | kPageRebuilt}});
  TickerSettings.startFile = "talk.odp";
  RunTable(12, {{"cbWindowOnStart", Act::Click, [] { return S().windowOnStart == 0; }, kNone},
                {"slAutoStartVzg", Act::End, [] { return S().startDelay == 120; }, kNone},
                {"udLaufzeit", Act::Up, [] { return S().hideRunMinutes == 1; }, kNone},
                {"udPausenzeit", Act::Up, [] { return S().hidePauseMinutes == 1; }, kNone},
                {"udH", Act::Up, [] { return S().hideStartHour == 1; }, kNone},
                {"udM", Act::Up, [] { return S().hideStartMinute == 1; }, kNone},
                {"btDelFile", Act::Click, [] { return S().startFile.empty(); }, kPageRebuilt},
                {"cbAutostart", Act::Click,
                 [] {
                   std::string entry;
                   return S().autostart == 1 && kvreg_read(kAutostartValue, entry) &&
                          entry.find("-autostart") != std::string::npos;
                 },
                 kNone},
                {"cbAutostart", Act::Click,
                 [] {
                   std::string entry;
                   return S().autostart == 0 && !kvreg_read(kAutostartValue, entry);
                 },
                 kNone}});
  RunTable(13, {{"cbHeadlinesOnly", Act::Click, [] { return S().showDescription == 0; }, kTextRebuild},
                {"cbTitle", Act::Click, [] { return S().showTitle == 0; }, kTextRebuild},
                {"cbMaxNews", Act::Click, [] { return S().maxNews == 10; }, kNone},
                {"udMaxNews", Act::Up, [] { return S().maxNews == 11; }, kNone}});
  // Unchecked only: checking it starts a second ticker process (the
  // program tests start one).
  TickerSettings.start2ndLine = 1;
  RunTable(14, {{"cbStart2ndline", Act::Click, [] { return S().start2ndLine == 0 && TickerState.main.settingsOpen; },
                 kNone}});
  RunTable(16, {{"cbGDI", Act::Click, [] { return S().gdiMode == 1; }, kLineReopened | kTextRebuild},
                {"cbDirectX", Act::Click, [] { return S().gdiMode == 0; }, kLineReopened | kTextRebuild},
                {"slSync", Act::End, [] { return S().syncLine == 768; }, kNone},
                {"cbAutoSync", Act::Click, [] { return S().syncLine == -1; }, kNone},
                {"btReLoad", Act::Click, [] { return true; }, kLineReopened}});
}

// The notification switch on the RSS page, in each language: the box shows
// the setting, a click turns it over, and the table written a few seconds
// later holds the new value.
TEST_F(PageEventsTest, NotifyFirstSourceBoxIsShownClickedAndSaved) {
  struct Case {
    int language;
    int before;
    const char* label;  // code page 1252, as the font draws it
  };
  const Case cases[] = {
      {0, 0, "Notify me about new headlines of the first source"},
      {1, 1, "\xDC" "ber neue Schlagzeilen der ersten Quelle benachrichtigen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language ? "German" : "English");
    TickerSettings.language = c.language;
    TickerSettings.notifyFirstSource = c.before;
    ASSERT_TRUE(SaveSettings());  // the table as the window finds it
    OpenPage(13);
    ASSERT_EQ(Page().kindOf("cbNotifyFirstSource"), kvGUIKind::CheckBox);
    auto* box = static_cast<kvCheckBox*>(Page().find("cbNotifyFirstSource"));
    EXPECT_EQ(box->label, c.label);
    EXPECT_EQ(box->isChecked(), c.before == 1);

    Click("cbNotifyFirstSource");
    EXPECT_EQ(TickerSettings.notifyFirstSource, 1 - c.before);
    EXPECT_EQ(box->isChecked(), c.before == 0);
    for (int second = 0; second < kSettingsSaveDelaySeconds; ++second) SaveSettingsWhenChanged();
    kvXBase table;
    ASSERT_TRUE(table.open(SettingsFilePath()));
    EXPECT_EQ(table.readint(37, 2), 1 - c.before);
    closeSettingsWindow();
  }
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
  TickerState.main.secondInstance = true;
  OpenPage(12);
  EXPECT_EQ(Page().find("cbAutostart"), nullptr);
  OpenPage(15);
  EXPECT_EQ(Page().find("lbMonitore"), nullptr);
}

// Two displays side by side: the Monitor page lists both; choosing one
// moves the line there, a docked line with its reserved strip, and back.
TEST_F(PageEventsTest, TheMonitorListMovesTheLineAndItsStripToTheChosenDisplay) {
  kivo::port::headless::ScreenConfig screen;
  screen.width = 1366 + 1024;
  screen.height = 768;
  screen.monitors = {{"VIRTUAL-1", {0, 0, 1366, 768}}, {"VIRTUAL-2", {1366, 0, 1024, 768}}};
  ctl().set_screen(screen);
  DesktopPlacement = DesktopPlacementRecord{};
  RetracerInit(0);
  TickerSettings.fixBottom = 1;
  TickerSettings.resizeDesktop = 1;
  OpenScrollerWin();
  ReserveWorkArea(false);
  const int h = LineHeight();

  // A window reaching the bottom edge on each display.
  const auto onFirst = ctl().add_foreign({"Editor", {100, 500, 600, 268}});
  const auto onSecond = ctl().add_foreign({"Viewer", {1500, 500, 600, 268}});
  auto bottomOf = [this](kivo::port::WindowId id) {
    kivo::port::headless::WindowInfo info;
    ctl().window(id, info);
    return info.outer.y + info.outer.height;
  };

  OpenPage(15);
  ASSERT_EQ(Page().kindOf("lbMonitore"), kvGUIKind::ListBox);
  auto* list = static_cast<kvListBox*>(Page().find("lbMonitore"));
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->line(0), "VIRTUAL-1");
  EXPECT_EQ(list->line(1), "VIRTUAL-2");
  EXPECT_EQ(list->getValue(), 0);

  struct Display {
    int index;
    kivo::port::Rect bounds;
  };
  for (const Display& d : {Display{1, {1366, 0, 1024, 768}}, Display{0, {0, 0, 1366, 768}}}) {
    SCOPED_TRACE(d.index);
    if (!TickerState.main.settingsOpen) OpenPage(15);
    list = static_cast<kvListBox*>(Page().find("lbMonitore"));
    Click("lbMonitore", 20, 4 + d.index * list->rowHeight() + list->rowHeight() / 2);
    EXPECT_EQ(TickerSettings.displayIndex, d.index);
    ASSERT_TRUE(LineWindow.open);
    kivo::port::headless::WindowInfo line;
    ctl().window(LineWindow.window.llwin.handle, line);
    EXPECT_EQ(line.outer, (kivo::port::Rect{d.bounds.x, 768 - h, d.bounds.width, h}));
    // The strip along the bottom edge under the line, on its display only.
    const auto strips = ctl().reserved_strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].window, LineWindow.window.llwin.handle);
    EXPECT_EQ(strips[0].edge, kivo::port::Edge::Bottom);
    EXPECT_EQ(strips[0].thickness, h);
    EXPECT_EQ(strips[0].start, d.bounds.x);
    EXPECT_EQ(strips[0].end, d.bounds.x + d.bounds.width);
    // The primary display's work area keeps only the strip of a line on it.
    const kivo::port::Rect area = kivo::port::backend().desktop().work_area();
    EXPECT_EQ(area.height, d.index == 0 ? 768 - h : 768);
    EXPECT_TRUE(DesktopPlacement.reserved);
    // Windows on the line's display make way for the strip, others stay.
    EXPECT_EQ(bottomOf(d.index == 0 ? onFirst : onSecond), 768 - h);
    if (d.index == 1) {
      EXPECT_EQ(bottomOf(onFirst), 768);
    }
  }
}

TEST_F(PageEventsTest, QuickSetExamples) {
  const unsigned applied = kTextRebuild | kCycleRestarted | kPageRebuilt;
  RunTable(0, {
                  {"btQuickSet1", Act::Click,
                   [] {
                     return S().messageMode == kModeDirectInput && S().dividerOn == 1 &&
                            S().fontSpec == "Arial,points=24,bold" && S().textColor == 0xC0C0C0;
                   },
                   applied},
                  {"btQuickSet2", Act::Click,
                   [] { return S().messageMode == kModeFeeds && S().frameColor == 0xFF8000; }, applied},
                  {"btQuickSet3", Act::Click,
                   [] { return S().messageMode == kModeFeeds && S().fontSpec == "Courier New,points=36,bold"; },
                   applied},
                  {"btQuickSet4", Act::Click,
                   [] {
                     return S().messageMode == kModeDirectInput && S().fontSpec == "Arial,points=10" &&
                            S().speed == 2 && S().antialias == 0;
                   },
                   applied},
                  {"btQuickSet5", Act::Click,
                   [] { return S().messageMode == kModeFeeds && S().shadowX == 7 && S().shadowY == -9; }, applied},
                  // The presentation closes the window: the slide show takes the screen.
                  {"btQuickSet6", Act::Click,
                   [] {
                     return S().messageMode == kModePresentation && S().slideX == 50 && S().slideY == 50 &&
                            !TickerState.main.settingsOpen;
                   },
                   kTextRebuild | kCycleRestarted},
              });
}

TEST_F(PageEventsTest, AnAdditionalExampleIsOfferedWithItsPictureAndApplied) {
  // Example 7 among the shipped files: its 21 lines and its picture.
  {
    std::ofstream cfg(data.file("example0007.cfg"));
    for (const char* line : {"12632319", "12632319", "4202624", "4202624", "1", "250", "0", "250", "100", "0", "0",
                             "6053019", "4210928", "0", "Arial,points=20", "4", "2", "1", "16744448", "3", "1"})
      cfg << line << "\r\n";
  }
  Picture(data.file("example0007.pcx"), 60, 20);

  TickerSettings.messageMode = kModeDirectInput;
  OpenPage(0);
  ASSERT_NE(Page().find("btSetAddExample0007"), nullptr);
  Click("btSetAddExample0007");
  EXPECT_EQ(TickerSettings.fontSpec, "Arial,points=20");
  EXPECT_EQ(TickerSettings.messageMode, kModeFeeds);
  EXPECT_EQ(TickerSettings.dividerOn, 1);
  ASSERT_TRUE(TickerState.main.settingsOpen);
  EXPECT_EQ(SettingsWindow.settingsPage, 0);
  EXPECT_TRUE(LineWindow.open);
}

TEST_F(PageEventsTest, ApplyButtonsTakeTheSlidesAndBoxesAboveThem) {
  TickerSettings.shadowColorFixed = 0;
  TickerSettings.outlineColorFixed = 0;
  TickerSettings.outlineWidth = 1;
  OpenPage(2);
  // A click 5 pixels into the slide's left end steps it down and gives it
  // the focus, a key moves it.
  auto slideTo = [this](const char* name, kivo::port::Key k) {
    const int before = Page().getValue(name);
    Click(name, 5);
    EXPECT_EQ(Page().getValue(name), std::max(0, before - 5)) << name;
    Key(k);
  };

  slideTo("slShadowX", Key::End);
  slideTo("slShadowY", Key::Home);
  slideTo("slShadowColor", Key::Home);
  Click("cbShadowColorConst");
  Click("btShadowOK");
  EXPECT_EQ(TickerSettings.shadowX, 50);
  EXPECT_EQ(TickerSettings.shadowY, -50);
  EXPECT_EQ(TickerSettings.shadowDarken, 200);
  EXPECT_EQ(TickerSettings.shadowColorFixed, 1);

  Page().focus("udCharRand");
  Key(Key::Up);
  slideTo("slRandColor", Key::End);
  Click("cbRandColorConst");
  Click("btRandOK");
  EXPECT_EQ(TickerSettings.outlineWidth, 2);
  EXPECT_EQ(TickerSettings.outlineDarken, -200);
  EXPECT_EQ(TickerSettings.outlineColorFixed, 1);
  // The page shows what was taken.
  ASSERT_TRUE(TickerState.main.settingsOpen);
  EXPECT_EQ(Page().getValue("udCharRand"), 2);
  EXPECT_EQ(Page().getValue("slShadowX"), 100);
  EXPECT_TRUE(LineWindow.open);
  EXPECT_FALSE(TickerState.line.scrollSuspended);
}

// A picture for the logo or the divider: from the clipboard or dropped on
// the window; names that are not pictures are left alone.
TEST_F(PageEventsTest, PicturesFromTheClipboardAndDroppedOnTheWindow) {
  const std::string a = Picture(dir.file("a.bmp")), b = Picture(dir.file("b.bmp"));
  auto drop = [this](const std::string& file) {
    ctl().drop_files(ScreenX(300), ScreenY(450), {file});
    Deliver();
  };

  TickerSettings.logoMode = 0;
  OpenPage(10);
  kvclipboard_set((a + "?size=2").c_str());  // an address's query is cut off
  Click("btLogoURL");
  EXPECT_EQ(TickerSettings.logoFile, a);
  EXPECT_EQ(TickerSettings.logoMode, 1);
  kvclipboard_set("notes.txt");
  Click("btLogoURL");
  EXPECT_EQ(TickerSettings.logoFile, a);
  drop(b);
  EXPECT_EQ(TickerSettings.logoFile, b);
  drop(dir.file("notes.txt"));
  EXPECT_EQ(TickerSettings.logoFile, b);

  TickerSettings.dividerOn = TickerSettings.dividerImage = 0;
  OpenPage(11);
  kvclipboard_set(a.c_str());
  Click("btTrennURL");
  EXPECT_EQ(TickerSettings.dividerImageFile, a);
  EXPECT_EQ(TickerSettings.dividerOn, 1);
  EXPECT_EQ(TickerSettings.dividerImage, 1);
  kvclipboard_set((b + "?size=2").c_str());  // kept whole: not a picture's name
  Click("btTrennURL");
  EXPECT_EQ(TickerSettings.dividerImageFile, a);
  drop(b);
  EXPECT_EQ(TickerSettings.dividerImageFile, b);
  EXPECT_TRUE(LineWindow.open);
  EXPECT_FALSE(TickerState.line.scrollSuspended);
}

TEST_F(PageEventsTest, TheDividerSizeSlideReloadsThePictureOnceItStops) {
  OpenPage(11);
  DragSlide("slTSize", true);
  EXPECT_EQ(TickerSettings.dividerImageSize, 100);
  const int layouts = SettingsWindow.layouts;
  CountDownSettingsDelays();  // the first 200 ms tick: still waiting
  EXPECT_EQ(SettingsWindow.layouts, layouts);
  CountDownSettingsDelays();
  EXPECT_GT(SettingsWindow.layouts, layouts);
  EXPECT_TRUE(TickerState.line.newTextReady);
  EXPECT_EQ(Page().getValue("slTSize"), 100);
}

TEST_F(PageEventsTest, TheWebfileLinkGoesToTheOpener) {
  kivo::test::OpenerRecorder opener;
  OpenPage(4);
  Click("liWebFile");
  EXPECT_NE(opener.next().find("/vabrel_webfiles/"), std::string::npos);
  EXPECT_EQ(TickerState.main.settingsTab, kTabSettings);
}
