// The content cycle: picks the source of the next text for the text source
// mode, hands it to the download thread, takes the finished download,
// converts it and marks the new text ready; restarts the cycle after a user
// action; applies a newly chosen text source mode. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "ticker/core/text_origin.h"
#include "ticker/network/message_board.h"

// The direct-input, presentation and network modes fetch "currenttext.txt"
// (kCurrentTextFile of the message board), written here from "msg.txt" and
// "imagetext" and by the message board in network mode.
//
// The typed text of direct input is kCustomMessagesFile, the image texts of
// presentation mode kImageTextsFile.
// The web server of the webfile mode: the first line of this file in
// AppData (for example "https://www.example.org"), else kDefaultWebfileHost.
// A webfile NAME is fetched from HOST + "/vabrel_webfiles/NAME.txt".
constexpr const char* kWebfileHostFile = "webfilehost.txt";
constexpr const char* kDefaultWebfileHost = "http://localhost";

struct ContentCycleRecord {
  std::string currentSource;  // the source of the running cycle
  // Where its text comes from, by the mode and the source; decides what
  // the text may do (key markers, local links and pictures).
  TextOrigin currentOrigin = TextOrigin::typed;
  uint64_t awaitedJob = 0;    // the download job whose result the cycle waits for
  bool userAsked = false;     // the next cycle reads a source the user asked for ("read now")
};
extern ContentCycleRecord ContentCycle;

// How the text's pictures are shown (TickerSettings.imageMode, kept in the
// settings file): on the line, not at all, or in the slide-show window.
constexpr int kPicturesInline = 1;
constexpr int kPicturesNone = 2;
constexpr int kPicturesInSlideShow = 3;
// The one writer of TickerSettings.imageMode besides the settings file's
// load: the content cycle sets it for the text source mode, a quick style
// puts the pictures back on the line.
void SetPictureMode(int mode);

// The address of a webfile (its name percent-escaped).
std::string WebfileAddress(const std::string& name);

// The origin of the text of a mode's source: typed for direct input and
// the image texts, network folder for the network mode, else by the source
// (web or local file).
TextOrigin OriginOfModeSource(int messageMode, const std::string& source);

// Starts a cycle: chooses the source for messageMode, hands it to the
// download thread and waits for it (downloadAwaited, downloadPending).
void StartDownloadCycle();
// Takes a finished download: converts it and sets newTextReady (and, with
// reloadAtOnce, reloadRequest); after a failure starts the next cycle.
void CheckDownload();
// After the user changed the text or the sources: drops the running cycle
// (its transfer is abandoned, not waited for) and starts a new one; the
// line stays still until the new text is there. Nothing while no text is
// shown yet.
void RestartContentCycle();
// Applies the text source mode the user picked.
void ApplyTextMode();
// Writes the download thread's report lines to the log and its message,
// if any, to the status line.
void LogDownloadReport();

// After the keyword rules changed: the last download of the current source
// is converted again with them (unless a download is under way or "show
// only once" would hold it back), and the line is to be built again; the
// cycle goes on where it was.
void ConvertAgainWithRules();
