// The size check of local text sources ("msg.txt", the file of file mode,
// "imagetext", "feeds.txt") before they are read or copied: the limit is
// the download limit, and a file over it is refused with one log line per
// change of the file (its size or time), not one per cycle. Main thread only.
#pragma once

#include <string>

// True when the file is missing (the caller's usual handling applies) or
// small enough to read. `what` names the file in the log line.
bool LocalSourceFits(const std::string& path, const char* what);

// The status-line text for a refused file, in the user's language: the
// line keeps the text it had.
std::string LocalSourceRefusedStatus(const char* what);
