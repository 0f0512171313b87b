#include "ticker/settings/page_events.h"

#include "ticker/settings/rules_page.h"

#include <algorithm>
#include <filesystem>

#include "ticker/control/download_cycle.h"
#include "ticker/control/image_texts.h"
#include "ticker/control/desktop_placement.h"
#include "ticker/control/example_style.h"
#include "ticker/core/instances.h"
#include "ticker/core/log.h"
#include "ticker/control/quick_style.h"
#include "ticker/core/settings.h"
#include "ticker/control/shutdown.h"
#include "ticker/core/state.h"
#include "ticker/display/scroller_window.h"
#include "ticker/control/line_effects.h"
#include "ticker/settings/page_fill.h"
#include "ticker/settings/presentation_example.h"
#include "ticker/settings/settings_pages.h"
#include "ticker/settings/settings_tab.h"
#include "ticker/settings/settings_window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/window/window.h"
#include "toolkit/widgets/dialogs/dialogs.h"

namespace {

using kivo::core::format;

// 200 ms ticks until the delayed steps: the text after a new line height,
// the divider picture after the size slide stopped.
int textRefreshCountdown = 0;
int dividerReloadCountdown = 0;
constexpr int kTextRefreshTicks = 10;
constexpr int kDividerReloadTicks = 2;
constexpr int kMinDividerImageSize = 5;
constexpr const char* kPictureFilter = "open,filter=*.bmp;*.jpg;*.gif;*.png|Images";

TickerSettingsRecord& S() { return TickerSettings; }

bool Is(kvGUIScript& p, int code, const char* name) { return p.isControlEvent(code, name); }

void RebuildPage() { openSettingsWindow(false); }

// Dialogs are modal windows the line must not cover: the line closes first.
void SuspendLine() { HideLine(); }

int Scaled(int position, int whole) { return int(int64_t(position) * whole / 100); }
int Percent(int value, int whole) { return whole > 0 ? int(int64_t(value) * 100 / whole) : 0; }

bool PictureName(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  auto ends = [&](const char* e) { return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, e) == 0; };
  return ends(".bmp") || ends(".gif") || ends(".jpg");
}

// ---- Page 0: Quick set -----------------------------------------------------

// The looks of the quick set's buttons 1 to 6 (docked unless named).
const QuickStyleRecord kQuickSet[6] = {
    // 1: grey on blue, plain
    {.textColor = 0xC0C0C0, .textColor2 = 0xC0C0C0, .backgroundColor = 0x004080, .backgroundColor2 = 0x004080,
     .font = "Arial,points=24,bold", .yOffset = 2, .speed = 3},
    // 2: blue on a blue gradient, orange frame, yellow outline
    {.textColor = 0x0060A0, .textColor2 = 0x000001, .backgroundColor = 0x004080, .backgroundColor2 = 0x0080C0,
     .font = "Arial,points=24,bold", .yOffset = 4, .speed = 3,
     .frameWidth = 2, .frameColor = 0xFF8000, .frameStyle = 1,
     .outlineWidth = 2, .outlineValue = 0xFFFF00, .shadowValue = -60},
    // 3: red typewriter on dark blue, green frame, yellow outline
    {.textColor = 0xC00000, .textColor2 = 0x000000, .backgroundColor = 0x000020, .backgroundColor2 = 0x000080,
     .font = "Courier New,points=36,bold", .yOffset = 2, .speed = 3,
     .frameWidth = 2, .frameColor = 0x00FF00, .frameStyle = 1,
     .outlineWidth = 2, .outlineValue = 0xFFFF00, .shadowValue = -60},
    // 4: small yellow on green (without antialiasing)
    {.textColor = 0xFFFF00, .textColor2 = 0xFF8000, .backgroundColor = 0x00A040, .backgroundColor2 = 0x008020,
     .font = "Arial,points=10", .yOffset = 1, .speed = 2},
    // 5: large lilac with a shadow
    {.textColor = 0x9493C1, .textColor2 = 0x595798, .backgroundColor = 0x595798, .backgroundColor2 = 0x9493C1,
     .font = "Arial,points=72,bold", .yOffset = 4, .speed = 4,
     .frameColor = 0x00FF00, .frameStyle = 1,
     .outlineWidth = 2, .outlineValue = 0x36355B,
     .shadowOn = true, .shadowX = 7, .shadowY = -9, .shadowValue = 0x44436A},
    // 6: large red and white at the screen's bottom, with a shadow
    {.placement = QuickPlacement::screenBottom,
     .textColor = 0xFF0000, .textColor2 = 0xFFFFFF, .backgroundColor = 0x595798, .backgroundColor2 = 0x595798,
     .font = "Arial,points=72,bold", .yOffset = 4, .speed = 4,
     .frameColor = 0x00FF00, .frameStyle = 1,
     .outlineWidth = 2, .outlineValue = 0x36355B,
     .shadowOn = true, .shadowX = 7, .shadowY = -9, .shadowValue = 0x44436A},
};

void ApplyExample(int n) {
  LogLine("SetExample %d", n);
  if (n == 4) QuickStyleWithoutAntialiasOnce();
  ApplyQuickStyle(kQuickSet[n - 1]);
  ResumeScrolling();
}

bool QuickSetEvent(kvGUIScript& p, int code) {
  // The sources are reloaded before the look is applied: the new look
  // starts its text from the beginning, and a content cycle is restarted
  // only while a text is shown. The cycle itself starts on the main loop's
  // next turn, with the mode set here.
  for (int n = 1; n <= 5; ++n) {
    if (!Is(p, code, format("btQuickSet%d", n).c_str())) continue;
    ReloadSources();
    ApplyExample(n);
    S().dividerOn = 1;
    S().messageMode = (n == 1 || n == 4) ? kModeDirectInput : kModeFeeds;
    RequestTextRebuild();
    RebuildPage();
    return true;
  }
  if (Is(p, code, "btQuickSet6")) {
    ReloadSources();
    ApplyExample(6);
    S().messageMode = kModePresentation;
    S().slideX = 50;
    S().slideY = 50;
    InstallPresentationExample(S().language == 1);
    // The slide show takes the screen: the window goes out of its way.
    closeSettingsWindow();
    ApplyTextMode();
    RequestTextRebuild();
    return true;
  }
  std::string name;
  if (p.nameOfControlEvent(code, name) && name.rfind("btSetAddExample", 0) == 0) {
    const int number = std::atoi(name.c_str() + 15);
    if (number < 1 || number > HighestExtraExample()) return true;
    const int scroll = SettingsWindow.window->scrollPosition();
    LoadExampleStyle(number);
    RebuildPage();
    SettingsWindow.window->setScrollPosition(scroll);
    kvllgui_activate(&SettingsWindow.window->llwin);
    return true;
  }
  return false;
}

// ---- Page 1: Size & Position -------------------------------------------------

void ReleaseFixSwitches(kvGUIScript& p) {
  S().fixTop = S().fixBottom = 0;
  p.setValue("btFixTop", 0);
  p.setValue("btFixBottom", 0);
}

void FixLine(bool top) {
  const int scroll = SettingsWindow.window->scrollPosition();
  SuspendScrolling();
  closeSettingsWindow();
  if (DesktopPlacement.reserved) RestoreWorkArea();
  S().fixTop = top ? 1 : 0;
  S().fixBottom = top ? 0 : 1;
  S().fullScreen = 0;
  S().stayOnDesktop = 0;
  S().alwaysOnTop = 1;
  RecomputeLineHeight();
  S().resizeDesktop = LineOnPrimaryDisplay() ? 1 : 0;
  ReopenLine();
  // The docked line finds its place when it opens; its strip follows it.
  if (S().resizeDesktop) ReserveWorkArea(true);
  openSettingsWindow(false);
  SettingsWindow.window->setScrollPosition(scroll);
}

bool SizePositionEvent(kvGUIScript& p, int code) {
  const int w = LineScreenWidth(), h = LineScreenHeight();
  struct Pair {
    const char* slide;
    const char* number;
    int* field;
    int whole;
  };
  const Pair pairs[] = {{"slWidth", "udWidth", &S().lineWidth, w},
                        {"slHeight", "udYOffset", &S().yOffset, h / 2},
                        {"slX", "udX", &S().lineX, w},
                        {"slY", "udY", &S().lineY, h}};
  for (const Pair& pair : pairs) {
    const bool fromSlide = Is(p, code, pair.slide), fromNumber = Is(p, code, pair.number);
    if (!fromSlide && !fromNumber) continue;
    ReleaseFixSwitches(p);
    if (fromSlide) {
      *pair.field = Scaled(p.getValue(pair.slide), pair.whole);
      p.setValue(pair.number, *pair.field);
    } else {
      *pair.field = p.getValue(pair.number);
      p.setValue(pair.slide, Percent(*pair.field, pair.whole));
    }
    KeepSettingsInRange(S());
    if (pair.field == &S().lineWidth) {
      ReopenLine();
    } else if (pair.field == &S().yOffset) {
      RecomputeLineHeight();
      ReopenLine();
      textRefreshCountdown = kTextRefreshTicks;
    } else if (pair.field == &S().lineX) {
      MoveLine();
    } else {
      if (DesktopPlacement.reserved) RestoreWorkArea();
      S().resizeDesktop = 0;
      p.setValue("cbResizeDesktop", 0);
      MoveLine();
    }
    return true;
  }
  if (Is(p, code, "btFixTop") || Is(p, code, "btFixBottom")) {
    FixLine(Is(p, code, "btFixTop"));
    return true;
  }
  if (Is(p, code, "cbResizeDesktop")) {
    HideLine();
    if (DesktopPlacement.reserved) RestoreWorkArea();
    S().resizeDesktop = p.getValue("cbResizeDesktop");
    if (S().resizeDesktop) {
      S().stayOnDesktop = 0;
      S().alwaysOnTop = 1;
      p.setValue("cbOnDesktop", 0);
      p.setValue("cbAlwaysOnTop", 1);
    }
    RecomputeLineHeight();
    ReopenLine();
    if (S().resizeDesktop) ReserveWorkArea(true);
    return true;
  }
  if (Is(p, code, "cbAlwaysOnTop")) {
    S().alwaysOnTop = p.getValue("cbAlwaysOnTop");
    if (S().alwaysOnTop) S().stayOnDesktop = 0;
    else S().overScreensaver = 0;
    S().fullScreen = 0;
    ReleaseFixSwitches(p);
    S().resizeDesktop = 0;
    if (DesktopPlacement.reserved) RestoreWorkArea();
    ReopenLine();
    RebuildPage();
    return true;
  }
  if (Is(p, code, "cbOnDesktop")) {
    SuspendScrolling();
    S().stayOnDesktop = p.getValue("cbOnDesktop");
    if (S().stayOnDesktop) S().alwaysOnTop = 0;
    ReleaseFixSwitches(p);
    S().resizeDesktop = S().overScreensaver = S().fullScreen = 0;
    if (DesktopPlacement.reserved) RestoreWorkArea();
    ReopenLine();
    RebuildPage();
    return true;
  }
  if (Is(p, code, "cbOverScreensaver")) {
    S().overScreensaver = p.getValue("cbOverScreensaver");
    if (S().overScreensaver) {
      S().alwaysOnTop = 1;
      S().stayOnDesktop = 0;
      p.setValue("cbAlwaysOnTop", 1);
      p.setValue("cbOnDesktop", 0);
    }
    return true;
  }
  return false;
}

// ---- Page 2: Font & Color ------------------------------------------------------

// The colour dialog with the line out of its way; the given colour when
// cancelled.
int AskColour(int start, const char* title) {
  SuspendLine();
  const int chosen = chooseColour(start, title);
  return chosen < 0 ? start : chosen;
}

// "%s,points=%d" with ",bold" from the font dialog's description.
std::string StoredFontSpec(const std::string& chosen) {
  const size_t comma = chosen.find(',');
  int points = 12;
  const size_t at = chosen.find("points=");
  if (at != std::string::npos) points = std::max(1, std::atoi(chosen.c_str() + at + 7));
  std::string spec = format("%s,points=%d", chosen.substr(0, comma).c_str(), points);
  if (chosen.find(",bold") != std::string::npos) spec += ",bold";
  return spec;
}

// After a colour of the background family: the font in the new colours,
// the cycle's text again, the line re-opened.
void AfterBackgroundColour() {
  RebuildPage();
  RenderFont();
  ReloadSources();
  ReopenLine();
}

bool FontColourEvent(kvGUIScript& p, int code) {
  if (Is(p, code, "btChooseFont")) {
    SuspendLine();
    closeSettingsWindow();
    std::string chosen = S().fontSpec;
    if (chooseFont(chosen)) {
      S().fontSpec = StoredFontSpec(chosen);
      ClipSettingsText(S().fontSpec);
      RenderFont();
      ReopenLine();
    } else {
      ReopenLine();
    }
    RebuildPage();
    return true;
  }
  if (Is(p, code, "cbAntialias")) {
    S().antialias = p.getValue("cbAntialias");
    ReloadFont();
    return true;
  }
  if (Is(p, code, "btTextColor")) {
    const bool follows = S().textColor2 == S().textColor;
    S().textColor = AskColour(S().textColor, "text color");
    if (follows) S().textColor2 = S().textColor;
    RebuildPage();
    ReloadFont();
    return true;
  }
  if (Is(p, code, "cbFarbverlauf") || Is(p, code, "cbHGFarbverlauf")) {
    const bool text = Is(p, code, "cbFarbverlauf");
    const char* box = text ? "cbFarbverlauf" : "cbHGFarbverlauf";
    const char* button = text ? "btTextColor2" : "btBGColor2";
    if (p.getValue(box)) {
      p.enable(button);
      return true;
    }
    p.disable(button);
    if (text) S().textColor2 = S().textColor;
    else S().backgroundColor2 = S().backgroundColor;
    RebuildPage();
    ReloadFont();
    return true;
  }
  if (Is(p, code, "btTextColor2")) {
    S().textColor2 = AskColour(S().textColor2, "text color 2");
    RebuildPage();
    ReloadFont();
    return true;
  }
  if (Is(p, code, "btBGColor2")) {
    S().backgroundColor2 = AskColour(S().backgroundColor2, "background color 2");
    RebuildPage();
    ReloadFont();
    return true;
  }
  if (Is(p, code, "btBGColor")) {
    const bool follows = S().backgroundColor2 == S().backgroundColor;
    S().backgroundColor = AskColour(S().backgroundColor, "background color");
    if (follows) S().backgroundColor2 = S().backgroundColor;
    AfterBackgroundColour();
    return true;
  }
  if (Is(p, code, "btBGColorFromBG")) {
    HideLine();
    kvwait_ms(100);
    const int colour = ColourUnderLine();
    if (colour >= 0) S().backgroundColor = S().backgroundColor2 = colour;
    RebuildPage();
    ReloadFont();
    return true;
  }
  if (Is(p, code, "btRandColor")) {
    S().outlineColor = AskColour(S().outlineColor, "Choose Color");
    S().outlineColorFixed = 1;
    AfterBackgroundColour();
    return true;
  }
  if (Is(p, code, "btRandOK")) {
    S().outlineDarken = 200 - 4 * p.getValue("slRandColor");
    S().outlineColorFixed = p.getValue("cbRandColorConst");
    S().outlineWidth = p.getValue("udCharRand");
    KeepSettingsInRange(S());
    RebuildPage();
    ReloadFont();
    return true;
  }
  if (Is(p, code, "cbSchattenschrift")) {
    if (p.getValue("cbSchattenschrift")) {
      S().shadowX = 3;
      S().shadowY = -3;
      S().shadowDarken = 60;
      S().shadowColorFixed = 0;
    } else {
      S().shadowX = S().shadowY = 0;
    }
    RebuildPage();
    ReloadFont();
    return true;
  }
  if (Is(p, code, "btShadowColor")) {
    S().shadowColor = AskColour(S().shadowColor, "Choose Color");
    S().shadowColorFixed = 1;
    AfterBackgroundColour();
    return true;
  }
  if (Is(p, code, "btShadowOK")) {
    S().shadowX = p.getValue("slShadowX") - 50;
    S().shadowY = p.getValue("slShadowY") - 50;
    S().shadowDarken = 200 - 4 * p.getValue("slShadowColor");
    S().shadowColorFixed = p.getValue("cbShadowColorConst");
    KeepSettingsInRange(S());
    RebuildPage();
    ReloadFont();
    return true;
  }
  return false;
}

// ---- Pages 3 to 6 ------------------------------------------------------------------

bool SpeedEvent(kvGUIScript& p, int code) {
  if (Is(p, code, "slSpeed")) {
    S().speed = p.getValue("slSpeed") / 5;
    p.setValue("udSpeed", S().speed);
  } else if (Is(p, code, "udSpeed")) {
    S().speed = p.getValue("udSpeed");
    p.setValue("slSpeed", S().speed * 5);
  } else {
    return false;
  }
  TakeChangedSettings();
  return true;
}

bool TextSourceEvent(kvGUIScript& p, int code) {
  if (Is(p, code, "liWebFile")) {
    p.openLink("liWebFile");
    return true;
  }
  if (Is(p, code, "liMsg")) {
    TickerState.main.settingsTab = kTabMessages;
    RebuildPage();
    return true;
  }
  for (int mode = 0; mode <= 5; ++mode) {
    const std::string name = format("cbMode%d", mode);
    if (!Is(p, code, name.c_str())) continue;
    for (int i = 0; i <= 5; ++i) p.setValue(format("cbMode%d", i).c_str(), i == mode);
    S().messageMode = mode;
    if (mode == kModePresentation) LoadImageTexts();
    ApplyTextMode();
    ReloadSources();
    RequestTextRebuild();
    TickerState.main.settingsTab = kTabMessages;
    RebuildPage();
    return true;
  }
  return false;
}

bool LanguageEvent(kvGUIScript& p, int code) {
  if (!Is(p, code, "lbLanguage") && !p.isInputEvent(code, "lbLanguage")) return false;
  const int chosen = p.getValue("lbLanguage");
  if (chosen < 0) return true;
  S().language = chosen == 1 ? 1 : 0;
  ReopenSettingsWindow();  // the title changes language too
  return true;
}

bool MouseEvent(kvGUIScript& p, int code) {
  if (!Is(p, code, "cbMouseOff")) return false;
  S().ignoreMouse = p.getValue("cbMouseOff");
  return true;
}

// ---- Pages 10 and 11: logo and divider pictures ------------------------------------

void TakeLogo(const std::string& file) {
  S().logoFile = file;
  ClipSettingsText(S().logoFile);
  if (S().logoMode == 0) S().logoMode = 1;
  SuspendScrolling();
  PrepareLogo();
  TakeChangedSettings();
  RebuildPage();
}

void TakeDividerPicture(const std::string& file) {
  const bool wasOff = !S().dividerImage;
  S().dividerImageFile = file;
  ClipSettingsText(S().dividerImageFile);
  S().dividerOn = 1;
  S().dividerImage = 1;
  if (wasOff) RequestTextRebuild();
  SuspendScrolling();
  PrepareDividerPicture();
  ResumeScrolling();
  RequestTextRebuild();
  RebuildPage();
}

std::string ClipboardAddress(bool cutQuery) {
  const char* text = kvclipboard_get();
  std::string address = text ? text : "";
  if (cutQuery) address = address.substr(0, address.find('?'));
  return address;
}

// A picture for the logo or the divider: dropped on the window, an address
// from the clipboard (both only with a picture's extension), or chosen in
// the file dialog.
bool PictureSourceEvent(kvGUIScript& p, int code, const char* urlButton, const char* fileButton, bool cutQuery,
                        void (*take)(const std::string&)) {
  const int dropped = SettingsWindow.window->droppedCode;
  if (code == dropped || Is(p, code, urlButton)) {
    const std::string file = code == dropped ? std::string(kvgetdroppedfile()) : ClipboardAddress(cutQuery);
    if (PictureName(file)) take(file);
    return true;
  }
  if (!Is(p, code, fileButton)) return false;
  SuspendLine();
  std::string file;
  const bool chosen = chooseFile(file, "%s", kPictureFilter);
  ReopenLine();
  if (chosen) take(file);
  return true;
}

bool DesignLogoEvent(kvGUIScript& p, int code) {
  if (PictureSourceEvent(p, code, "btLogoURL", "btLogoFile", true, &TakeLogo)) return true;
  if (Is(p, code, "cbLogoL") || Is(p, code, "cbLogoR")) {
    const bool left = Is(p, code, "cbLogoL");
    if (p.getValue(left ? "cbLogoL" : "cbLogoR")) {
      p.setValue(left ? "cbLogoR" : "cbLogoL", 0);
      S().logoMode = left ? 1 : 2;
    } else {
      S().logoMode = 0;
    }
    SuspendScrolling();
    PrepareLogo();
    ReopenLine();
    RebuildPage();
    return true;
  }
  if (Is(p, code, "udBorder")) {
    S().frameWidth = p.getValue("udBorder");
    KeepSettingsInRange(S());
    RecomputeLineHeight();
    ReopenLine();
    return true;
  }
  for (int style = 0; style < 4; ++style) {
    if (!Is(p, code, format("cbRahmen%d", style).c_str())) continue;
    S().frameStyle = style;
    for (int i = 0; i < 4; ++i) p.setValue(format("cbRahmen%d", i).c_str(), i == style);
    HideLine();
    ReopenLine();
    return true;
  }
  if (Is(p, code, "btBorderColor")) {
    S().frameColor = AskColour(S().frameColor, "border color");
    RebuildPage();
    ReopenLine();
    return true;
  }
  return false;
}

bool DividerEvent(kvGUIScript& p, int code) {
  if (PictureSourceEvent(p, code, "btTrennURL", "btTrennFile", false, &TakeDividerPicture)) return true;
  if (Is(p, code, "slTSize")) {
    S().dividerImageSize = std::max(kMinDividerImageSize, p.getValue("slTSize"));
    dividerReloadCountdown = kDividerReloadTicks;
    return true;
  }
  if (Is(p, code, "cbTrennzeichenImage")) {
    S().dividerImage = p.getValue("cbTrennzeichenImage");
    if (S().dividerImage) {
      S().dividerOn = 1;
      SuspendScrolling();
      PrepareDividerPicture();
      ResumeScrolling();
    }
    RequestTextRebuild();
    RebuildPage();
    return true;
  }
  if (Is(p, code, "cbDivider")) {
    S().dividerOn = p.getValue("cbDivider");
    if (!S().dividerOn) {
      S().dividerImage = 0;
      p.setValue("cbTrennzeichenImage", 0);
    }
    RequestTextRebuild();
    return true;
  }
  if (p.isInputEvent(code, "liDivider")) {
    std::string text;
    p.getText("liDivider", text);
    S().dividerText = text;
    ClipSettingsText(S().dividerText);
    RequestTextRebuild();
    return true;
  }
  if (Is(p, code, "btDivColor")) {
    const int start = S().dividerColor < 0 ? S().textColor : S().dividerColor;
    const int chosen = AskColour(start, "choose color");
    if (chosen >= 0) S().dividerColor = chosen;
    RebuildPage();
    RenderFont();
    ReopenLine();
    return true;
  }
  if (Is(p, code, "cbDivColor")) {
    S().dividerColor = p.getValue("cbDivColor") ? -1 : S().textColor;
    RebuildPage();
    RenderFont();
    ReopenLine();
    return true;
  }
  return false;
}

// ---- Pages 12 to 16 ------------------------------------------------------------------

bool StartEvent(kvGUIScript& p, int code) {
  if (Is(p, code, "cbWindowOnStart")) {
    S().windowOnStart = p.getValue("cbWindowOnStart");
  } else if (Is(p, code, "slAutoStartVzg")) {
    S().startDelay = p.getValue("slAutoStartVzg") * 120 / 100;
  } else if (Is(p, code, "cbAutostart")) {
    S().autostart = p.getValue("cbAutostart");
    WriteAutostartEntry();
  } else if (Is(p, code, "btDelFile")) {
    S().startFile.clear();
    LogLine("StartFile off");
    RebuildPage();
  } else if (Is(p, code, "btStartFile")) {
    SuspendLine();
    std::string file;
    const bool chosen = chooseFile(file, "open,filter=*.*");
    ReopenLine();
    std::error_code ec;
    if (chosen && std::filesystem::exists(file, ec)) {
      S().startFile = file;
      ClipSettingsText(S().startFile);
      LogLine("StartFile: %s", S().startFile.c_str());
    }
    RebuildPage();
  } else if (Is(p, code, "udLaufzeit")) {
    S().hideRunMinutes = p.getValue("udLaufzeit");
  } else if (Is(p, code, "udPausenzeit")) {
    S().hidePauseMinutes = p.getValue("udPausenzeit");
  } else if (Is(p, code, "udH")) {
    S().hideStartHour = p.getValue("udH");
  } else if (Is(p, code, "udM")) {
    S().hideStartMinute = p.getValue("udM");
  } else {
    return false;
  }
  return true;
}

bool RssEvent(kvGUIScript& p, int code) {
  if (Is(p, code, "cbHeadlinesOnly")) {
    S().showDescription = p.getValue("cbHeadlinesOnly") ? 0 : 1;
    RequestTextRebuild();
  } else if (Is(p, code, "cbTitle")) {
    S().showTitle = p.getValue("cbTitle");
    RequestTextRebuild();
  } else if (Is(p, code, "btTitleColor")) {
    S().titleColor = AskColour(S().textColor, "Choose Color");
    S().showTitle = 1;
    ShowLineAgain();
    RequestTextRebuild();
    RebuildPage();
  } else if (Is(p, code, "cbMaxNews")) {
    if (p.getValue("cbMaxNews")) {
      if (S().maxNews == 0) S().maxNews = 10;
      p.enable("udMaxNews");
      p.setValue("udMaxNews", S().maxNews);
    } else {
      S().maxNews = 0;
      p.setValue("udMaxNews", 0);
      p.disable("udMaxNews");
    }
  } else if (Is(p, code, "udMaxNews")) {
    S().maxNews = p.getValue("udMaxNews");
  } else if (Is(p, code, "cbNotifyFirstSource")) {
    S().notifyFirstSource = p.getValue("cbNotifyFirstSource") ? 1 : 0;
  } else {
    return false;
  }
  return true;
}

bool MultipleLinesEvent(kvGUIScript& p, int code) {
  if (!Is(p, code, "cbStart2ndline")) return false;
  S().start2ndLine = p.getValue("cbStart2ndline");
  if (SecondLineRunning()) Stop2ndTicker();
  if (S().start2ndLine) {
    closeSettingsWindow();
    Start2ndLine(true);
  }
  return true;
}

bool MonitorEvent(kvGUIScript& p, int code) {
  if (!p.isInputEvent(code, "lbMonitore")) return false;
  const int chosen = p.getValue("lbMonitore");
  if (chosen >= 0) ChangeDisplay(chosen);
  return true;
}

bool PerformanceEvent(kvGUIScript& p, int code) {
  if (Is(p, code, "cbGDI") || Is(p, code, "cbDirectX")) {
    const bool gdi = Is(p, code, "cbGDI");
    LogLine(gdi ? "switch to GDI" : "switch to DirectDraw");
    HideLine();
    S().gdiMode = gdi ? 1 : 0;
    PrepareLogo();
    RequestTextRebuild();
    RenderFont();
    ReopenLine();
    p.setValue("cbGDI", gdi);
    p.setValue("cbDirectX", !gdi);
    return true;
  }
  const int h = LineScreenHeight();
  if (Is(p, code, "cbAutoSync")) {
    S().syncLine = p.getValue("cbAutoSync") ? -1 : Scaled(p.getValue("slSync"), h);
  } else if (Is(p, code, "slSync")) {
    S().syncLine = Scaled(p.getValue("slSync"), h);
    p.setValue("cbAutoSync", 0);
  } else if (Is(p, code, "btReLoad")) {
    HideLine();
    RenderFont();
    ReopenLine();
    return true;
  } else {
    return false;
  }
  TakeChangedSettings();
  return true;
}

}  // namespace

bool HandleSettingsPageEvent(kvGUIScript& p, int page, int code) {
  switch (page) {
    case 0: return QuickSetEvent(p, code);
    case 1: return SizePositionEvent(p, code);
    case 2: return FontColourEvent(p, code);
    case 3: return SpeedEvent(p, code);
    case 4: return TextSourceEvent(p, code);
    case 5: return LanguageEvent(p, code);
    case 6: return MouseEvent(p, code);
    case 10: return DesignLogoEvent(p, code);
    case 11: return DividerEvent(p, code);
    case 12: return StartEvent(p, code);
    case 13: return RssEvent(p, code);
    case 14: return MultipleLinesEvent(p, code);
    case 15: return MonitorEvent(p, code);
    case 16: return PerformanceEvent(p, code);
    case kRulesPage: return RulesPageEvent(p, code);
    default: return false;
  }
}

void CountDownSettingsDelays() {
  if (textRefreshCountdown > 0 && --textRefreshCountdown == 0) RequestTextRebuild();
  if (dividerReloadCountdown > 0 && --dividerReloadCountdown == 0) {
    SuspendScrolling();
    PrepareDividerPicture();
    ResumeScrolling();
    RequestTextRebuild();
    if (SettingsPageShown(11)) openSettingsWindow(false);
  }
}
