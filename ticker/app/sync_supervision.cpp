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
  if (!TickerState.frameClockRunning) {
    TickerState.syncErrorCount = 0;
    return false;
  }
  const unsigned count = TickerState.refreshCount.load();
  if (count == lastRefreshCount) ++TickerState.syncErrorCount;
  else TickerState.syncErrorCount = 0;
  lastRefreshCount = count;
  return TickerState.syncErrorCount > kSyncErrorLimit;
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
