// The command-line switches of the content pieces that do their work and
// end the program: -convert=FILE_OR_URL (print the text a content cycle
// makes of a source), -importopml=FILE and -exportopml=FILE. Entry thread,
// before the line opens; nothing is shown and no settings are saved.
#pragma once

#include <string>

struct TickerOptions;

// Fetches and converts one source as a content cycle does, in a folder of
// its own (the ticker's files and code table stay untouched). text is the
// resulting "currenttext" with its characters as UTF-8; messages holds the
// download report and the conversion's log lines. False when the source
// could not be fetched. With rulesFolder (the folder -AppDir named) the
// keyword rules of that folder apply, and its "seen.txt" tells which items
// are new; neither file is changed and nothing notifies.
bool ConvertForCommandLine(const std::string& source, std::string& text, std::string& messages,
                           const std::string& rulesFolder = {});

// Runs the content switch that was given, if any: the text of -convert on
// standard output, messages and errors on standard error. Returns true when
// a switch was given (the program then ends with exitCode).
bool RunContentSwitches(const TickerOptions& options, int& exitCode);
