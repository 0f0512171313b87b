// The start-up sequence of TickerMain: one named step per line, in order.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "ticker/content/rules_file.h"
#include "ticker/content/custom_messages.h"
#include "ticker/content/download_thread.h"
#include "ticker/control/image_texts.h"
#include "ticker/content/text_assembly.h"
#include "ticker/core/ticker_text.h"
#include "ticker/core/command_line.h"
#include "ticker/app/bus_control.h"
#include "ticker/control/desktop_placement.h"
#include "ticker/core/folders.h"
#include "ticker/core/instances.h"
#include "ticker/core/log.h"
#include "ticker/core/marker_files.h"
#include "ticker/core/settings.h"
#include "ticker/control/settings_file.h"
#include "ticker/control/shutdown.h"
#include "ticker/app/snapshot.h"
#include "ticker/core/state.h"
#include "ticker/app/ticker_main.h"
#include "ticker/core/write_failure.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "ticker/display/slide_show.h"
#include "ticker/network/shared_feeds.h"
#include "ticker/settings/settings_window.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/window/window.h"
#include "toolkit/core/services/services.h"
#include "toolkit/widgets/dialogs/dialogs.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/desktop.h"
#include "toolkit/port/system_info.h"

namespace {

constexpr const char* kVersion = "6.0";
// Shown in the light parts of the toolkit's controls.
constexpr int kLightColour = 0xD0D0D0;
// Example pictures copied to AppData on the first start.
constexpr const char* kExamplePictures = "eximg*.*";
constexpr const char* kExamplePictureProbe = "eximg_car.jpg";
constexpr const char* kProgramIcon = "vabrel.xpm";
// Written anew by the text assembly from each start on.
constexpr const char* kStaleTextFiles[] = {"currenttext", "currenttext.txt"};

void SetModeFlags() {
  const TickerOptions& options = TickerCommandLine();
  TickerState.main.slaveMode = options.slave;
  TickerState.line.scrollSuspended = true;
  TickerSettings.gdiMode = DefaultGdiMode();
}

void SetLookAndRandomSeed() {
  kvsetcolor(KV_COLOR_LIGHT, kLightColour);
  std::srand(unsigned(std::time(nullptr)));
}

// The folders come from this run's switches; the log needs AppData first.
// A log grown too large is rotated before this run writes to it, so that
// the new log begins with this run's start and a log of exactly the limit
// is kept.
void ResolveFoldersAndRotateLog() {
  ResolveFolders(TickerCommandLine());
  if (!TickerState.main.slaveMode) RotateLog();
}

void LogStart() {
  LogLine("%s", "");
  LogLine("##### Start #####");
  LogLine("version %s", kVersion);
  if (TickerState.main.slaveMode) LogLine("slave mode");
}

void ResolveFoldersAndDeleteStaleText() {
  FontDir();
  BinDir();
  AppData2();
  AppData();
  for (const char* name : kStaleTextFiles) std::remove(InAppData(name).c_str());
}

void ShowMessageBox(const std::string& text) { infoBox("%s", text.c_str()); }

// The message the main loop shows once the line runs.
std::string& WaitingMessage() {
  static std::string text;
  return text;
}

// A folder the ticker cannot write: the run goes on in a temporary folder,
// and the user learns why nothing of it is kept.
void TellUnwritableAppData() {
  const std::string& folder = UnwritableAppData();
  if (folder.empty()) return;
  const int error = UnwritableAppDataError();
  LogLine("cannot write %s (%s), this run keeps settings and log in %s", folder.c_str(),
          WriteErrorText(error).c_str(), AppData().c_str());
  const std::string reason = WriteErrorTextForUser(error);
  WaitingMessage() = (TickerSettings.language == 1
                     ? "Vabrel kann seinen Ordner " + folder + " nicht beschreiben: " + reason +
                           ".\nEinstellungen und Protokoll liegen f\xfcr diesen Lauf in " + AppData() + "."
                     : "Vabrel cannot write its folder " + folder + ": " + reason +
                           ".\nSettings and log are kept in " + AppData() + " for this run only.");
}

void LogFolders() {
  LogLine("AppData=%s", AppData().c_str());
  LogLine("BinDir= %s", BinDir().c_str());
  LogLine("FontDir=%s", FontDir().c_str());
  LogLine("AppData2=%s", AppData2().c_str());
  LogLine("DataDir=%s", DataDir().c_str());
}

// German is chosen on a German desktop when the marker allows it: in
// AppData, or shipped with the program (an installed program cannot put
// one into every user's AppData).
void HandOverFeedAndDetectLanguage() {
  const std::string& feed = TickerCommandLine().feedHandOver;
  if (!feed.empty()) LogLine("autoaddfeed: %s", feed.c_str());
  const bool german = kivo::port::backend().system_info().locale_language() == "de";
  const bool allowed =
      MarkerPresent(InAppData(kMarkerDetectLanguage)) || MarkerPresent(InDataDir(kMarkerDetectLanguage));
  if (german && allowed) {
    TickerSettings.language = 1;
    LogLine("Language=german");
  }
}

// The icon every window of the ticker and its tray entry show (a palette
// picture whose index 255 is transparent).
void SetProgramIcon() {
  const std::string path = InDataDir(kProgramIcon);
  kvpxmap icon;
  kvpxmap_init(&icon);
  if (kvgetpicturesizes(path.c_str(), &icon.width, &icon.height)) {
    icon.format = KVPX_PALETTE8;
    if (kvpxmap_allocate(&icon) && kvpxmap_loadfromfile_xpm(&icon, path.c_str(), nullptr, 0, 0, -1, -1)) {
      const uint8_t* index = static_cast<const uint8_t*>(icon.data);
      std::vector<uint32_t> pixels(size_t(icon.width) * size_t(icon.height));
      for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = index[i] == 255 ? 0 : (icon.palette[index[i]] & 0xFFFFFF) | (icon.palette[index[i]] ? 0 : 1);
      kvllgui_seticon(pixels.data(), icon.width, icon.height);
    }
  }
  kvpxmap_free(&icon);
}

void PrepareBuffersAndInstance() {
  CreateFontFolder();
  TickerText.Reserve(kTickerTextInitialCapacity);
  // The toolkit registered its built-in bitmap fonts when it started.
  TickerState.main.secondInstance = TickerCommandLine().secondInstance;
  if (TickerState.main.secondInstance) LogLine("2nd instance");
  SetProgramIcon();
}

// Scrolling stays suspended until the start-up is through.
void OpenLine() {
  LineRebuildInProgress = true;
  OpenScrollerWin();
  LineRebuildInProgress = false;
}

bool LoadTextColourFont() { return FontSlots[LoadCurrentFont(TickerSettings.textColor)].loaded; }

// Two attempts with the chosen font, then the default font.
void LoadFontWithFallback() {
  if (!LoadTextColourFont() && !LoadTextColourFont()) {
    LogLine("could not load font, set default");
    TickerSettings.fontSpec = TickerSettingsRecord{}.fontSpec;
    TickerSettings.antialias = 1;
    LoadTextColourFont();
  }
  LogLine("font loaded: %06x", unsigned(TickerSettings.textColor));
  LogLine("other fonts loaded");
  // The line height again; a window opened for another glyph height (the
  // saved one, or the default at the first start) is opened anew.
  if (ComputeLineHeight() != LineWindow.height && !TickerSettings.fullScreen) OpenLine();
}

// Fonts that failed for want of resources are loaded again from empty slots.
void ReloadDegradedFonts() {
  if (!TickerState.main.fontsDegraded) return;
  LogLine("Could not load fonts, unload and load default");
  ClearFonts();
  LoadCurrentFont(TickerSettings.textColor);
  TickerState.main.fontsDegraded = true;
}

void CopyExamplePictures() {
  if (kvfile_exists(InAppData(kExamplePictureProbe).c_str())) return;
  kvfile_copyall(InDataDir(kExamplePictures).c_str(), AppData().c_str());
}

int displayCount = 1;

void ReadWorkAreaAndScreen() {
  ReadInitialWorkArea();
  displayCount = std::max(1, kvdd_enumerate());
}

void LoadSettingsStep() {
  LoadSettings();
  LogLine("settings loaded");
  if (TickerSettings.displayIndex >= displayCount) TickerSettings.displayIndex = 0;
}

void WaitStartDelay() {
  const TickerSettingsRecord& s = TickerSettings;
  if (!s.autostart || s.startDelay == 0 || !TickerCommandLine().autostart) return;
  LogLine("Start delay %d sec", s.startDelay);
  for (int second = 0; second < s.startDelay && !TickerState.main.quitRequest; ++second) kvwait(1);
}

void StartFrameClock() {
  LogLine("open scroller window");
  ComputeLineHeight();
  TickerState.line.scrollSuspended = true;
  // Display n is the clock's device n + 1; frame-rate reduction starts off.
  const int display = TickerSettings.displayIndex;
  RetracerInit(display == 0 ? 0 : display + 1);
}

void StartTimersAndDownloads(TickerTimers& timers) {
  StartDownloadThread(AppData());
  timers.second.start(kSecondTimerMs);
  timers.fifth.start(kFifthTimerMs);
  timers.tenth.start(kTenthTimerMs);
  TickerState.handOver.textEnd = true;
}

void CheckNecessaryFiles() {
  LogLine("Check neccessary files");
  const std::string target = InAppData(kImageTextsFile);
  if (!kvfile_exists(target.c_str())) {
    const std::string german = InDataDir(kShippedImageTextsGerman);
    const bool useGerman = TickerSettings.language == 1 && kvfile_exists(german.c_str());
    kvfile_copy((useGerman ? german : InDataDir(kShippedImageTexts)).c_str(), target.c_str());
  }
  LogLine("Check neccessary files ok");
  if (TickerSettings.messageMode == kModePresentation) LoadImageTexts();
}

void StartSecondLineAndSharedSettings() {
  if (TickerSettings.clientMode) PollSharedFeeds();
  if (TickerSettings.start2ndLine) Start2ndLine(false);
}

void HandleStartMarkers() {
  DeleteMarker(InAppData(kMarkerStopSilent));
  if (DeleteMarker(InAppData(kMarkerFirst2ndInstance)) && !TickerState.main.settingsOpen) openSettingsWindow(false);
}

void StartSlideTimer(TickerTimers& timers) {
  timers.slide.start(kSlideTimerMs);
  if (TickerSettings.messageMode == kModePresentation) MovePointerToCorner();
}

void StartStartFile() {
  const std::string& file = TickerSettings.startFile;
  if (file.empty()) return;
  LogLine("Start %s", file.c_str());
  closeSettingsWindow();
  kvshellrun(file.c_str());
}

// The settings window at start: when asked for and not locked, outside
// presentation mode; and always after a feed was handed over.
void OpenSettingsAtStart() {
  const TickerSettingsRecord& s = TickerSettings;
  const bool asked = s.windowOnStart && !s.passwordOn && s.messageMode != kModePresentation;
  if (!asked && TickerCommandLine().feedHandOver.empty()) return;
  LogLine("MainWindow opened");
  openSettingsWindow(false);
}

void EnterMainLoop() {
  // What the start-up parsed and rendered (fonts, pictures, settings) and
  // then freed goes back to the system.
  kivo::port::backend().system_info().return_free_memory();
  ResumeScrolling();
  LogLine("mainloop");
  TickerState.main.mainLoopStarted = true;
}

}  // namespace

void (*StartupMessage)(const std::string& text) = ShowMessageBox;

void ShowWaitingStartupMessage() {
  if (WaitingMessage().empty() || !TickerState.main.mainLoopStarted) return;
  if (!TickerState.line.textShown && TickerState.line.secondsCounter < unsigned(kStartupMessageWaitSeconds)) return;
  const std::string text = std::move(WaitingMessage());
  WaitingMessage().clear();
  StartupMessage(text);
}

void StartUp(TickerTimers& timers) {
  InstallQuitSignals();
  SetModeFlags();                                                   // 1
  SetLookAndRandomSeed();                                           // 2
  ResolveFoldersAndRotateLog();                                     // 9, before the first line
  LogStart();                                                       // 3
  ResolveFoldersAndDeleteStaleText();                               // 4
  if (!TickerState.main.slaveMode) StopOtherInstanceAndMarkRunning();    // 5
  LogFolders();                                                     // 6
  HandOverFeedAndDetectLanguage();                                  // 7
  PrepareBuffersAndInstance();                                      // 8
  CopyExamplePictures();                                            // 10
  ClearFonts();                                                     // 11
  ReadWorkAreaAndScreen();                                          // 12
  LoadSettingsStep();                                               // 13
  WaitStartDelay();                                                 // 14
  StartFrameClock();                                                // 15
  OpenLine();                                                       // 16
  LoadFontWithFallback();                                           // 17
  StartShownTextLog(AppData());                                     // 18
  CreateDefaultMessages();
  TickerRules();  // "rules.txt" read now, so that its faults are logged at start
  StartTimersAndDownloads(timers);                                  // 19
  CheckNecessaryFiles();                                            // 20
  if (TickerSettings.resizeDesktop) ReserveWorkArea(true);                  // 21
  OpenSettingsAtStart();                                            // 22
  StartSecondLineAndSharedSettings();                               // 23
  HandleStartMarkers();                                             // 24
  TickerState.main.downloadRequest = true;                               // 25
  ReloadDegradedFonts();                                            // 26
  StartSlideTimer(timers);                                          // 27
  StartStartFile();                                                 // 28
  TellUnwritableAppData();
  ArmSnapshot();
  StartBusControl();
  EnterMainLoop();                                                  // 29
}
