// The ticker's folders: program, application data, glyph cache, shared data
// and shipped files. Resolved on the main thread at start-up (or on first
// use); read-only afterwards, so any thread may read them then.
#pragma once

#include <string>
#include <string_view>

struct TickerOptions;

// The folder of the program file.
const std::string& BinDir();
// Settings, log, markers, caches, feeds: -localdir gives BinDir/settings,
// -AppDir=PATH that path, otherwise $XDG_CONFIG_HOME/Vabrel (default
// ~/.config/Vabrel). When that folder cannot be created or written (a full
// or read-only disk: a test file is written), a temporary folder for this
// run, the same one for the ticker and its companions on that folder.
const std::string& AppData();
// The folder AppData should have been and the error number that made the
// temporary folder take its place; empty and 0 when AppData is that folder.
const std::string& UnwritableAppData();
int UnwritableAppDataError();
// The glyph cache's parent folder: -FontDir=PATH, otherwise AppData.
const std::string& FontDir();
// $XDG_CONFIG_HOME/Vabrel whatever the switches say; BinDir when it cannot
// be created.
const std::string& AppData2();
// The files that ship with the program (example styles and pictures, image
// texts, the greeting feed): $VABREL_DATA_DIR when set, share/vabrel
// beside an installed program's bin folder, data/ beside a program in the
// build folder, else BinDir.
const std::string& DataDir();

// The ticker program in BinDir (the restart and the second line start it).
constexpr const char* kTickerProgramName = "vabrel";
std::string TickerProgramPath();

// Full paths of files in those folders.
std::string InAppData(std::string_view name);
std::string InFontDir(std::string_view name);
std::string InBinDir(std::string_view name);
std::string InDataDir(std::string_view name);

// The per-user folder both the ticker and its companions use by default.
std::string DefaultAppDataFolder();

// Resolves the folders from these switches (creating AppData and AppData2),
// replacing an earlier resolution. The accessors above call it with the
// process's own command line when nothing was resolved yet; tests and the
// companions call it directly.
void ResolveFolders(const TickerOptions& options);
