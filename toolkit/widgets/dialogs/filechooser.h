// chooseFile: the open and save dialog; chooseFolder: a folder. Where the
// port offers the desktop's file dialog it is used; otherwise (on Linux
// always) the toolkit's own dialog is shown: the folder's entries (folders first), a
// name field, the filters, folder navigation, and the question "File exists
// !\nOverwrite ?" before a save replaces a file. Entry thread only; runs a
// modal wait.
//
// Configuration: "open" or "save"/"savedialog", "title="/"caption=",
// "filter=PATTERN|DESCRIPTION" (repeatable; patterns may list several,
// "*.bmp;*.jpg"), "dir="/"directory=" (start folder, else the current one),
// "defaultext="/"defaultextension=" (added to a name without one),
// "suggestion=" (the name proposed), "mustnotexist" (a save must name a
// new file).
#pragma once

#include <string>

// True and the chosen file's path (with "/") in `name`; false and an empty
// `name` when the user cancelled (or the program is quitting).
bool chooseFile(std::string& name, const char* format, ...);

// The toolkit's own dialog listing only folders: it opens on `folder` (the
// current folder when that is not one); a double click enters a folder, and
// Choose takes the folder typed, else the one marked in the list, else the
// one shown. True and the chosen folder (with "/", no final "/") in
// `folder`; false and `folder` unchanged when the user cancelled.
bool chooseFolder(std::string& folder, const char* title = nullptr);
// Entries one folder of the toolkit's own dialog lists at most.
constexpr int kvfilechooser_max_entries = 20000;
