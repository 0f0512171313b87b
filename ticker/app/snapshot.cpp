#include "ticker/app/snapshot.h"

#include <cmath>
#include <cstdint>

#include "ticker/core/command_line.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/window/window.h"

namespace {

bool armed = false;
int64_t dueAtMs = 0;

}  // namespace

void ArmSnapshot() {
  const TickerOptions& options = TickerCommandLine();
  if (options.snapshotFile.empty()) return;
  armed = true;
  dueAtMs = kvmillis() + int64_t(std::llround(options.snapshotAfter * 1000));
}

bool SnapshotDue() { return armed && kvmillis() >= dueAtMs; }

const std::string& SnapshotFile() { return TickerCommandLine().snapshotFile; }

bool SaveScreenSnapshot(const std::string& path) {
  kvpxmap screen;
  kvpxmap_init(&screen);
  screen.width = kvsetting("screenxs");
  screen.height = kvsetting("screenys");
  screen.format = KVPX_TRUECOLOR;
  bool ok = kvpxmap_allocate(&screen);
  if (ok) {
    kvllgui_grabscreen(&screen, 0, 0, 0, 0, screen.width, screen.height);
    ok = kvpxmap_savetofile(&screen, "%s", path.c_str());
  }
  kvpxmap_free(&screen);
  return ok;
}
