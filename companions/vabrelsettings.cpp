// vabrelsettings: asks the running ticker to open its settings window
// ("openmainwindow" in its folder). -AppDir=PATH addresses another ticker.
#include "ticker/core/marker_files.h"

void kvmain() { SendMarkerCommand(kMarkerOpenMainWindow); }
