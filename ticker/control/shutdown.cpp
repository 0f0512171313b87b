#include "ticker/control/shutdown.h"

#include <csignal>

#include "ticker/content/download_thread.h"
#include "ticker/core/command_line.h"
#include "ticker/control/desktop_placement.h"
#include "ticker/core/folders.h"
#include "ticker/core/instances.h"
#include "ticker/core/log.h"
#include "ticker/core/marker_files.h"
#include "ticker/core/settings.h"
#include "ticker/control/settings_file.h"
#include "ticker/core/state.h"
#include "ticker/display/glyph_pages.h"
#include "ticker/display/retracer.h"
#include "ticker/network/network_board.h"
#include "ticker/network/presence.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/shell.h"

namespace {

std::string LowerName(const std::string& argument) {
  std::string name;
  for (char c : argument) {
    if (c == '=') break;
    name += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return name;
}

}  // namespace

void WriteAutostartEntry() {
  if (TickerSettings.autostart) {
    const std::string command = "\"" + TickerProgramPath() + "\" -autostart";
    LogLine("autostart on: %s", command.c_str());
    kvreg_autostart_icon(kDesktopIcon);
    kvreg_write(kAutostartValue, command.c_str());
  } else {
    LogLine("autostart off");
    kvreg_delete(kAutostartValue);
  }
}

namespace {

extern "C" void OnQuitSignal(int signal) {
  if (TickerState.main.quitRequest.exchange(true)) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
}

}  // namespace

std::vector<std::string> RestartArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> kept;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string name = LowerName(arguments[i]);
    if ((i == 0 && IsFeedHandOver(arguments[i])) || name == "-autostart" || name == "+autostart" || name == "-snapshot" || name == "-snapshotafter")
      continue;
    kept.push_back(arguments[i]);
  }
  return kept;
}

void InstallQuitSignals() {
  static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
  std::signal(SIGTERM, OnQuitSignal);
  std::signal(SIGINT, OnQuitSignal);
}

void QuitTicker(bool restart) {
  SuspendScrolling();
  // The presence file goes on the board's share thread; a hung share holds
  // the exit for a second at most.
  PostPresenceRemoval();
  FinishBoardWork(kQuitShareWaitSeconds);
  LeaveTray();
  if (SecondLineRunning()) Stop2ndTicker();
  if (!TickerState.main.slaveMode && SaveSettings()) LogLine("Settings saved");
  if (DesktopPlacement.reserved) RestoreWorkArea();
  if (!TickerState.main.secondInstance && !TickerState.main.slaveMode) WriteAutostartEntry();
  // A slave never wrote "orv_running": the marker belongs to the ticker
  // that did.
  if (!TickerState.main.slaveMode) DeleteMarker(InAppData(kMarkerRunning));
  DeleteMarker(InAppData(kMarkerStopSilent));
  RetracerStop();  // logs the frame clock's figures
  FreeAllGlyphPages();
  StopDownloadThread();
  LogLine("exit");
  if (restart) {
    const std::vector<std::string> arguments = RestartArguments(TickerArguments());
    if (!kivo::port::backend().shell().start(TickerProgramPath(), arguments))
      LogLine("restart failed: %s", TickerProgramPath().c_str());
  }
  kvexit(0);
}
