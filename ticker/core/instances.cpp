#include "ticker/core/instances.h"

#include <memory>

#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/marker_files.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/services/services.h"

namespace {

// The second line's process, held for its whole life.
std::unique_ptr<kvProcess> secondLine;

// One argument of a command line that kvProcess splits: quoted, since paths
// may hold blanks. A double quote cannot be expressed inside one.
bool QuoteArgument(const std::string& text, std::string& out) {
  if (text.find('"') != std::string::npos) return false;
  out += " \"" + text + "\"";
  return true;
}

}  // namespace

void StopOtherInstanceAndMarkRunning() {
  const std::string running = InAppData(kMarkerRunning);
  if (MarkerPresent(running) && RunningMarkerStale(running)) {
    LogLine("stale marker removed, its process is gone");
    DeleteMarker(running);
  }
  if (MarkerPresent(running)) {
    LogLine("stop another instance (max. 5 sec)");
    const std::string stop = InAppData(kMarkerStopSilent);
    WriteMarker(stop);
    for (int step = 0; step < kStopOtherWaitSteps && MarkerPresent(stop); ++step) kvsleep(10000);
  }
  WriteRunningMarker(running);
}

std::string SecondLineFolder() { return InAppData(kSecondLineFolder); }

bool Start2ndLine(bool firstTime) {
  LogLine("Start2ndLine");
  const std::string folder = SecondLineFolder();
  kvmkdir(folder.c_str());
  if (firstTime) WriteMarker(folder + "/" + kMarkerFirst2ndInstance);
  std::string command;
  bool ok = QuoteArgument(TickerProgramPath(), command);
  command += " -2ndinstance";
  ok = ok && QuoteArgument("-AppDir=" + folder, command) && QuoteArgument("-FontDir=" + FontDir(), command);
  if (!ok) {
    LogLine("second line not started: a folder name holds a double quote");
    return false;
  }
  if (!secondLine) secondLine = std::make_unique<kvProcess>();
  if (secondLine->running()) return true;
  if (!secondLine->start(command.c_str() + 1, true)) {
    LogLine("second line could not be started: %s", command.c_str() + 1);
    return false;
  }
  return true;
}

bool SecondLineRunning() { return secondLine && secondLine->running(); }

void Stop2ndTicker() {
  LogLine("Stop2ndTicker");
  WriteMarker(SecondLineFolder() + "/" + kMarkerStopSilent);
  for (int step = 0; step < kStopSecondLineWaitSteps && SecondLineRunning(); ++step) kvwait_ms(10);
  if (SecondLineRunning()) {
    secondLine->kill();
    LogLine("killed");
  } else {
    LogLine("stopped");
  }
}
