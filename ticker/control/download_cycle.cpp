#include "ticker/control/download_cycle.h"

#include <cstdio>

#include "ticker/content/custom_messages.h"
#include "ticker/content/download_thread.h"
#include "ticker/content/feed_convert.h"
#include "ticker/content/feed_list.h"
#include "ticker/content/image_loader.h"
#include "ticker/control/image_texts.h"
#include "ticker/control/notifications.h"
#include "ticker/content/local_source_limit.h"
#include "ticker/control/desktop_placement.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/status.h"
#include "ticker/display/scroller_window.h"
#include "ticker/display/slide_show.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"

ContentCycleRecord ContentCycle;

namespace {

std::string WebfileHost() {
  std::string text;
  if (!kvfile_readtext(text, InAppData(kWebfileHostFile).c_str())) return kDefaultWebfileHost;
  text = text.substr(0, text.find_first_of("\r\n"));
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return kDefaultWebfileHost;
  text = text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text.empty() ? kDefaultWebfileHost : text;
}

bool NamesAddressOrFile(const std::string& path) {
  return kvis_web_address(path) || (!path.empty() && kvfile_exists(path.c_str()));
}

// The source of a cycle in the current mode (and the mode's settings that
// go with it). `refused` names the local file that was too large to read.
std::string ChooseSource(const char*& refused) {
  TickerSettingsRecord& s = TickerSettings;
  SetPictureMode(kPicturesInline);
  s.remoteOn = s.messageMode == kModeFile ? 1 : 0;
  s.webfileOn = s.messageMode == kModeWebfile ? 1 : 0;
  const std::string sourceText = InAppData(kCurrentTextFile);
  // A local file over the size limit is neither copied nor read: the cycle
  // keeps the text the line has (StartDownloadCycle).
  auto copyLocal = [&](const std::string& from, const char* what) {
    if (LocalSourceFits(from, what))
      kvfile_copy(from.c_str(), sourceText.c_str());
    else
      refused = what;
    return !refused;
  };
  switch (s.messageMode) {
    case kModeDirectInput:
      copyLocal(InAppData(kCustomMessagesFile), kCustomMessagesFile);
      return sourceText;
    case kModeFile:
      ShowStatus(s.language == 1 ? "Lade %s" : "load %s", s.remotePath.c_str());
      if (!s.remotePath.empty() && !kvis_web_address(s.remotePath) && !LocalSourceFits(s.remotePath, s.remotePath.c_str())) {
        refused = s.remotePath.c_str();
        return sourceText;
      }
      return s.remotePath;
    case kModeFeeds:
      return NextFeed();
    case kModeWebfile:
      ShowStatus("%s", s.language == 1 ? "Lade VABREL Webfile" : "Load Vabrel webfile");
      return WebfileAddress(s.webfileName);
    case kModePresentation:
      SetPictureMode(kPicturesInSlideShow);
      if (copyLocal(InAppData(kImageTextsFile), kImageTextsFile)) LoadImageTexts();
      return sourceText;
    default:
      return sourceText;
  }
}

// A refused local file: the text converted last is offered again as this
// cycle's text, so that the line keeps it; true when there is one. Without
// one the cycle goes on with an empty text.
bool KeepLastText(const char* refused) {
  ShowStatus("%s", LocalSourceRefusedStatus(refused).c_str());
  if (FeedConversion.unsavedText || kvfile_size(InAppData(kConvertedTextFile).c_str()) > 0) {
    OfferNewText();
    return true;
  }
  kvfile_writetext("", InAppData(kCurrentTextFile).c_str());
  return false;
}

}  // namespace

TextOrigin OriginOfModeSource(int messageMode, const std::string& source) {
  switch (messageMode) {
    case kModeDirectInput:
    case kModePresentation:
      return TextOrigin::typed;
    case kModeFile:
    case kModeFeeds:
    case kModeWebfile:
      return OriginOfSource(source);
    default:
      return TextOrigin::networkFolder;
  }
}

void SetPictureMode(int mode) { TickerSettings.imageMode = mode; }

std::string WebfileAddress(const std::string& name) {
  std::string escaped;
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      escaped += char(c);
    } else {
      char e[4];
      std::snprintf(e, sizeof e, "%%%02X", c);
      escaped += e;
    }
  }
  return WebfileHost() + "/vabrel_webfiles/" + escaped + ".txt";
}

void StartDownloadCycle() {
  TickerState.main.downloadRequest = false;
  TickerState.line.newTextReady = false;
  const char* refused = nullptr;
  const std::string source = ChooseSource(refused);
  if (refused && KeepLastText(refused)) return;
  FetchJob job;
  job.source = source;
  job.language = TickerSettings.language;
  job.webfileName = TickerSettings.webfileName;
  job.userAsked = ContentCycle.userAsked;
  ContentCycle.userAsked = false;
  ContentCycle.awaitedJob = RequestDownload(job);
  TickerState.main.downloadAwaited = true;
  ContentCycle.currentSource = source;
  ContentCycle.currentOrigin = OriginOfModeSource(TickerSettings.messageMode, source);
  TickerState.main.downloadPending = true;
}

namespace {

void NotifyPicked(const ConvertResult& converted) {
  std::vector<NewsItem> picked;
  for (const RuleNotice& n : converted.notices) picked.push_back({n.headline, n.link});
  NotifyAboutRuleMatches(picked, ContentCycle.currentSource);
}

}  // namespace

void ConvertAgainWithRules() {
  const int mode = TickerSettings.messageMode;
  const bool converted = mode == kModeFile || mode == kModeFeeds || mode == kModeWebfile;
  if (converted && !TickerSettings.updateFastOnce && !TickerState.main.downloadAwaited &&
      !ContentCycle.currentSource.empty() && kvfile_exists(InAppData(kDownloadFile).c_str())) {
    NotifyPicked(ConvertDownload(ContentCycle.currentSource));
    OfferNewText();
  }
}

void CheckDownload() {
  if (!TickerState.main.downloadAwaited || !TickerState.download.done || FinishedDownloadJob() != ContentCycle.awaitedJob)
    return;
  TickerState.main.downloadAwaited = false;
  if (!TickerState.download.ok) {
    // A source that waits (backing off, told to wait) said so in its report.
    if (!FinishedDownloadWaited()) LogLine("Error.");
    StartDownloadCycle();
    return;
  }
  LogLine("Ok.");
  // A page's feed was found: the list keeps the feed, which learns its title.
  if (const std::string feed = TakeDiscoveredFeed(); !feed.empty()) {
    if (TickerSettings.messageMode == kModeFeeds) ReplacePageWithFeed(ContentCycle.currentSource, feed);
    ContentCycle.currentSource = feed;
  }
  // A change that "show only once" lets through brings a line hidden in the
  // notification area back.
  const bool letThroughBefore = FeedConversion.onceShown;
  const ConvertResult converted = ConvertDownload(ContentCycle.currentSource);
  NotifyAboutNewItems(ContentCycle.currentSource);
  NotifyPicked(converted);
  if (!letThroughBefore && FeedConversion.onceShown && TickerState.line.inTray) ShowLineFromTray();
  OfferNewText();
  TickerState.main.downloadPending = false;
  if (TickerState.main.reloadAtOnce) {
    TickerState.main.reloadAtOnce = false;
    TickerState.handOver.reloadRequest = true;
  }
}

void RestartContentCycle() {
  if (!TickerState.line.textShown) return;
  // The running transfer is abandoned rather than waited for, so that the
  // settings window never hangs on a slow server; its result carries an
  // older job number and is never taken.
  CancelDownload();
  TickerState.handOver.downloadRequests = 0;
  SuspendScrolling();
  TickerState.line.textShown = false;
  TickerState.handOver.textEnd = false;
  TickerState.line.newTextReady = false;
  TickerState.main.downloadAwaited = false;
  TickerState.main.downloadPending = false;
  TickerState.main.downloadRequest = true;
}

void ApplyTextMode() {
  TickerSettingsRecord& s = TickerSettings;
  FeedList.feedIndex = 0;
  s.slideShow = 0;
  switch (s.messageMode) {
    case kModeDirectInput:
      s.remoteOn = 0;
      s.webfileOn = 0;
      break;
    case kModeFile:
      s.remoteOn = 1;
      s.webfileOn = 0;
      // An https address is an address too (the old rule knew only http).
      if (!NamesAddressOrFile(s.remotePath)) {
        s.remotePath = AppData() + "/" + kCustomMessagesFile;
        ClipSettingsText(s.remotePath);
      }
      break;
    case kModeNetwork:
      return;
    default:
      break;
  }
  SuspendScrolling();
  if (s.messageMode == kModePresentation) {
    CloseScrollerWin();
    s.alwaysOnTop = 1;
    SetPictureMode(kPicturesInSlideShow);
    s.slideShow = 1;
    s.textModeTab = 2;
    LoadImages(false);  // fitted to the slide
    TickerState.main.reloadAtOnce = true;
    OpenScrollerWin();
    MovePointerToCorner();
    TickerState.handOver.slideRequest = true;
    return;
  }
  // Line mode.
  SetPictureMode(kPicturesNone);
  LoadImages(false);  // fitted to the line again
  CloseSlideWindow();
  TickerState.main.reloadAtOnce = true;
  TickerState.handOver.slideRequest = false;
  TickerState.main.slideState = 0;
  OpenScrollerWin();
}

void LogDownloadReport() {
  if (!TickerState.handOver.downloadReportReady) return;
  const std::string report = TakeDownloadReport();
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    std::string line = report.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) LogLine("%s", line.c_str());
    start = end + 1;
  }
  if (const std::string status = TakeDownloadStatus(); !status.empty()) ShowStatus("%s", status.c_str());
}
