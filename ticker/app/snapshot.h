// -snapshot=FILE.png: a picture of the whole screen some seconds after the
// start, then the ticker quits. How tests and a machine without a display
// look at the running program. Main thread only.
#pragma once

#include <string>

// Arms the snapshot when the command line asks for one.
void ArmSnapshot();
// True once the armed snapshot's time has come (checked every loop turn).
bool SnapshotDue();
// Writes the screen as PNG; false on failure.
bool SaveScreenSnapshot(const std::string& path);
// The armed snapshot's file.
const std::string& SnapshotFile();
