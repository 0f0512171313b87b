// stopvabrel: asks the running ticker to quit ("stopsilent" in its folder).
// -AppDir=PATH addresses another ticker, such as a second line.
#include "ticker/core/marker_files.h"

void kvmain() { SendMarkerCommand(kMarkerStopSilent); }
