#include "ticker/app/sync_supervision.h"

#include "ticker/control/desktop_placement.h"
#include "ticker/core/log.h"
#include "ticker/control/settings_file.h"
#include "ticker/control/shutdown.h"
#include "ticker/core/state.h"
#include "ticker/display/scroller_window.h"

namespace {

unsigned lastRefreshCount = 0;

}  // namespace

bool SyncCheckFails() {
  if (!TickerState.main.frameClockRunning) {
    TickerState.main.syncErrorCount = 0;
    return false;
  }
  const unsigned count = TickerState.frame.refreshCount.load();
  if (count == lastRefreshCount) ++TickerState.main.syncErrorCount;
  else TickerState.main.syncErrorCount = 0;
  lastRefreshCount = count;
  return TickerState.main.syncErrorCount > kSyncErrorLimit;
}

void RestartAfterSyncError() {
  LogLine("sync. error!");
  SuspendScrolling();
  CloseScrollerWin();
  SaveSettings();
  if (DesktopPlacement.reserved) RestoreWorkArea();
  LogLine("restart");
  QuitTicker(true);
}
