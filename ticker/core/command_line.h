// The ticker's command-line switches, parsed once from the toolkit's argument
// vector. Parsed on the main thread at start-up; read-only afterwards.
#pragma once

#include <string>
#include <vector>

struct TickerOptions {
  bool slave = false;           // -slave or -readonly: nothing saved, no instance marker
  bool secondInstance = false;  // -2ndinstance: this process is the second ticker line
  bool localDir = false;        // -localdir: application data next to the program
  bool hasAppDir = false;       // -AppDir=PATH given
  std::string appDir;
  bool hasFontDir = false;      // -FontDir=PATH given
  std::string fontDir;
  std::string settingsName;     // -settings=NAME, ".dbf" appended; empty: the default
  bool autostart = false;       // -autostart or +autostart: started at log-in
  std::string feedHandOver;     // "feed:" argument turned into an "http" address
  std::string snapshotFile;     // -snapshot=FILE.png: save the screen and quit
  double snapshotAfter = 3;     // -snapshotafter=SECONDS
  std::string convertSource;    // -convert=FILE_OR_URL: print the text a cycle would make of it
  std::string importOpml;       // -importopml=FILE: add the feeds of an OPML file to the list
  std::string exportOpml;       // -exportopml=FILE: write the feed list as OPML
  // -pause, -resume, -togglepause, -next, -reload, -message=TEXT: the method
  // of the control interface sent to the running ticker, and its text.
  std::string busMethod;
  std::string busMessage;
};

// A first argument like "feed://host/rss" hands a feed address over.
bool IsFeedHandOver(const std::string& argument);

// Parses the arguments (without the program slot). Switch names are
// compared without regard to case; values keep theirs.
TickerOptions ParseTickerOptions(const std::vector<std::string>& arguments);

// This process's arguments (without the program slot).
std::vector<std::string> TickerArguments();

// The options of this process, parsed from the toolkit's argument vector.
const TickerOptions& TickerCommandLine();
