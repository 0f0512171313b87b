// The marker files through which the companions, a newly started ticker and
// the first ticker line command a running ticker. Only a marker's existence
// matters, but for "orv_running", which names the process that runs the
// ticker of the folder. Main thread only.
#pragma once

#include <string>

// In AppData.
constexpr const char* kMarkerRunning = "orv_running";
constexpr const char* kMarkerStopSilent = "stopsilent";
constexpr const char* kMarkerOpenMainWindow = "openmainwindow";
constexpr const char* kMarkerCloseMainWindow = "closemainwindow";
constexpr const char* kMarkerFirst2ndInstance = "first2ndinstance";
constexpr const char* kMarkerDetectLanguage = "detectlanguage";
// The second ticker line's AppData, below the first one's.
constexpr const char* kSecondLineFolder = "orv_2ndinstance";

// Creates the marker (content "."); false when it could not be written.
bool WriteMarker(const std::string& path);
// True when the marker exists as a file. A folder of that name is not a
// marker: it could never be deleted and would repeat its command forever.
bool MarkerPresent(const std::string& path);
// Deletes the marker; true if it was there.
bool DeleteMarker(const std::string& path);

// "orv_running" holds the id of the process that wrote it.
bool WriteRunningMarker(const std::string& path);
// A running marker whose process is gone (killed, crashed, the machine
// switched off): it names a process id that no longer runs, or this one.
// A marker without an id (written by an older version) is not known to be
// stale.
bool RunningMarkerStale(const std::string& path);

// How long a companion leaves its marker in place.
constexpr double kCommandMarkerSeconds = 3;
// A companion's whole command: AppData by the ticker's own rule (from this
// process's -localdir and -AppDir= switches), the marker written, three
// seconds of waiting, the marker removed whether or not the ticker acted.
void SendMarkerCommand(const char* marker);
