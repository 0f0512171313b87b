// What the user learns when a file could not be written (a full disk, a
// read-only folder): a log line for every file, a status-line message in the
// user's language for what the user saved. Main thread only.
#pragma once

#include <string>

// The reason of a failed write in the log's words ("disk full", ...).
std::string WriteErrorText(int error);
// The same in the user's language.
std::string WriteErrorTextForUser(int error);
// The status-line text for the file at path that could not be saved.
std::string WriteFailureStatus(const std::string& path, int error);
// Logs the failure of the last write of this thread and shows it in the
// status line: "Disk full: feeds.txt was not saved".
void ShowWriteFailure(const std::string& path);
