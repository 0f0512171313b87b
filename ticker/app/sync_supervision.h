// Sync supervision: notices a frame clock that stopped counting refresh
// periods. Main thread (once a second); reads the frame clock's counter.
#pragma once

// Seconds in a row without a counted refresh period that are tolerated.
constexpr int kSyncErrorLimit = 5;

// One second's check: true when the program is to restart (the count stood
// still for more than kSyncErrorLimit seconds in a row).
bool SyncCheckFails();

// Logs "sync. error!", stops the line, saves the settings, gives back the
// work area and restarts the program.
[[noreturn]] void RestartAfterSyncError();
