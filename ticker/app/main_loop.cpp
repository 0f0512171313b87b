// The main loop of TickerMain: each turn takes one event code and goes
// through the checks in order; several can apply to the same code.
#include "ticker/control/download_cycle.h"
#include "ticker/content/feed_convert.h"
#include "ticker/content/feed_probe.h"
#include "ticker/content/image_loader.h"
#include "ticker/content/text_assembly.h"
#include "ticker/app/bus_control.h"
#include "ticker/control/desktop_placement.h"
#include "ticker/core/folders.h"
#include "ticker/app/hover.h"
#include "ticker/core/log.h"
#include "ticker/core/marker_files.h"
#include "ticker/core/settings.h"
#include "ticker/control/settings_file.h"
#include "ticker/control/shutdown.h"
#include "ticker/control/text_rebuild.h"
#include "ticker/app/snapshot.h"
#include "ticker/core/state.h"
#include "ticker/core/status.h"
#include "ticker/app/sync_supervision.h"
#include "ticker/app/ticker_main.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/app/pointer_handling.h"
#include "ticker/display/scroller_window.h"
#include "ticker/display/slide_show.h"
#include "ticker/network/network_board.h"
#include "ticker/network/shared_feeds.h"
#include "ticker/settings/messages_tab.h"
#include "ticker/settings/settings_tab.h"
#include "ticker/settings/settings_window.h"
#include "toolkit/core/window/window.h"

namespace {

// The line comes back from the tray; in network messaging mode, and after
// a middle click on the icon, the settings window opens (through the
// password lock: a click on the tray icon is no proof of the password).
void RestoreFromTrayEvent() {
  RestoreFromTray();
  if (LineWindow.window.trayButton == KV_MSG_MBUTTONUP) {
    openSettingsWindow(true);
  } else if (TickerSettings.messageMode == kModeNetwork) {
    TickerState.main.settingsTab = kTabMessages;
    openSettingsWindow(true);
  }
}

void AdvanceTenths() { ++TickerState.line.tenthsCounter; }


// The markers the companions and a new ticker drop into AppData.
void ActOnMarkers() {
  if (MarkerPresent(InAppData(kMarkerStopSilent))) {
    LogLine("stop silent");
    QuitTicker(false);
  }
  if (DeleteMarker(InAppData(kMarkerCloseMainWindow))) closeSettingsWindow();
  if (DeleteMarker(InAppData(kMarkerOpenMainWindow))) openSettingsWindow(false);  // no password question
}

void OnFifthTimer() {
  CountDownStatus();
  RedrawSettingsStatusBar();
  CountDownSettingsDelays();
  ActOnMarkers();
  CountDownImageReload();
  FinishPictureFetches(false);  // pictures fetched from the web go on the line
  FinishFeedProbes(false);      // pages added to the feed list become their feeds
}

void OnFunctionKey(int code) {
  switch (code) {
    case KV_KEY_F1 + 0:  // F1: the settings window on its help tab
      OpenSettingsHelp();
      break;
    case KV_KEY_F1 + 1:  // F2: take a waiting new text at once
      TickerState.handOver.textEnd = true;
      break;
    case KV_KEY_F1 + 3:  // F4
      HideLineOnRequest();
      break;
    case KV_KEY_F1 + 4:  // F5: an image of the settings window
      SaveSettingsWindowImage(InAppData(kSettingsImageFile).c_str());
      break;
    case KV_KEY_F1 + 6:  // F7: the settings window at its smallest size
      ResetSettingsWindowSize();
      break;
    case KV_KEY_F1 + 8:  // F9: the other language
      TickerSettings.language = TickerSettings.language == 1 ? 0 : 1;
      if (TickerState.main.settingsOpen) ReopenSettingsWindow();
      break;
    case KV_KEY_F1 + 9:  // F10
      QuitTicker(false);
  }
}

void OnSecondTimer() {
  ++TickerState.line.secondsCounter;
  // The settings window's tab 0 follows the board (messages, receivers, group
  // names read from the folder) and saves the feed titles learnt meanwhile.
  ServeMessagesTabRequests();
  PollNetworkBoard();  // its first poll in network mode reads the group names
  EvaluateAutoHide();
  ShowShownSource();
  FollowDisplayChanges();
  if (DesktopPlacement.reserved) CheckDesktopSize();
  if (TickerSettings.clientMode) PollSharedFeeds();
  if (SyncCheckFails()) RestartAfterSyncError();
  if (TickerSettings.overScreensaver && !TickerState.line.scrollSuspended && !TickerState.main.settingsOpen) KeepOnTop();
  SaveSettingsWhenChanged();
}

}  // namespace

void KeepTenthsTimer(kvTimer& tenth) {
  const bool wanted = TickerState.handOver.colonDrawn.exchange(false);
  if (wanted && !tenth.running()) tenth.start(kTenthTimerMs);
  if (!wanted && tenth.running()) tenth.stop();
}

void KeepSlideTimer(kvTimer& slide) {
  const bool moving = TickerState.main.slideState != kSlideIdle;
  if (moving && !slide.running()) slide.start(kSlideTimerMs);
  if (!moving && slide.running()) slide.stop();
}

void RunMainLoop(TickerTimers& timers) {
  while (kvrunning()) {
    const int event = kvgetevent();
    if (TickerState.main.quitRequest) {
      LogLine("quit signal");
      QuitTicker(false);
    }
    if (SnapshotDue()) {
      if (!SaveScreenSnapshot(SnapshotFile())) LogLine("snapshot failed: %s", SnapshotFile().c_str());
      QuitTicker(false);
    }
    if (event == 0) break;
    const bool second = event == timers.second.code;
    const bool fifth = event == timers.fifth.code;

    if (event == timers.tenth.code) AdvanceTenths();                                              // 1
    // Steps 2 and 3 look at every turn rather than every fifth of a second:
    // a requested cycle starts at once and a finished download is converted
    // as soon as the thread is done, so the first text comes without delay.
    if (TickerState.main.downloadRequest) StartDownloadCycle();                                          // 2
    if (TickerState.main.downloadPending && TickerState.download.done) CheckDownload();                   // 3
    if (second && TickerSettings.updateFast && !TickerState.main.downloadRequest)                        // 4
      TickerState.main.downloadRequest = true;
    LogDownloadReport();                                                                            // 5
    if (TickerState.handOver.reloadRequest) {                                                                // 6
      // The line is held while its text is rebuilt (the frame that asked for
      // the text may still be under way); RebuildText lets it go on and wakes
      // the clock once everything stands, so the request is cleared first.
      // The text is taken: the clock must not ask for it again (an empty text
      // ends at every frame) before the next cycle starts.
      SuspendScrolling();
      TickerState.line.newTextReady = false;
      TickerState.handOver.reloadRequest = false;
      TickerState.line.textShown = true;
      RebuildText();
      FeedConversion.onceShown = false;
    }
    if (!TickerState.line.textShown && TickerState.line.newTextReady) {                                       // 7
      TickerState.handOver.reloadRequest = true;
      kvwake();  // step 6 of the next turn rebuilds: that turn comes at once
    }
    ShowWaitingStartupMessage();  // once the line runs with its first text
    HandleFrameNotices();  // what the frame clock left: log lines, capture, empty text
    ServeBusRequests(fifth);  // the control interface's requests and signals
    if (event == LineWindow.window.trayCode) RestoreFromTrayEvent();                              // 8
    if (fifth) OnFifthTimer();                                                                      // 9
    if (fifth) KeepTenthsTimer(timers.tenth);
    if (fifth && !TickerState.line.scrollSuspended && !TickerSettings.dontStopMouse) HandleHover();       // 10
    if (TickerState.main.settingsOpen) settingsEvent(event);                                              // 11
    if (!TickerSettings.ignoreMouse && event >= KV_KEY_F1 && event <= KV_KEY_F1 + 9)               // 12
      OnFunctionKey(event);
    HandleLineEvent(event);                                                                         // 13
    HandleKeyMarker(FrameKeyMarker);
    if (event == LineWindow.window.codes[0]) break;                                                 // 14
    if (TickerSettings.stayOnDesktop && !TickerState.line.inTray) KeepOnDesktop();                       // 15
    if (second) OnSecondTimer();                                                                    // 16
    if (TickerState.handOver.slideRequest && (!TickerState.main.settingsOpen || TickerSettings.displayIndex != 0))  // 17
      OpenSlideWindow();
    if (event == timers.slide.code && TickerState.main.slideState != 0) SlideStep();                    // 18
    if (SlideShow.open) HandleSlideEvent(event);                                                    // 19
    if (SlideShow.positionOpen) HandlePositionEvent(event);
    KeepSlideTimer(timers.slide);
  }
}
