// QuitTicker: the one orderly way the ticker ends (F10, the stopper's marker,
// SIGTERM and SIGINT, a restart after a sync error). Main thread only.
#pragma once

#include <string>
#include <vector>

// The autostart entry: the toolkit maps this value to the desktop's
// autostart folder. Its name ("Vabrel") and icon are those of the installed
// desktop entry (data/org.vabrel.Vabrel.desktop), so the session's list of
// start-up programs shows the ticker as the menu does.
constexpr const char* kAutostartValue = "HKEY_CURRENT_USER/Software/Microsoft/Windows/CurrentVersion/Run/Vabrel";
constexpr const char* kDesktopIcon = "vabrel";

// Writes the autostart entry (the program with -autostart) when autostart
// is on and removes it when off; logs "autostart on: %s" / "autostart off".
void WriteAutostartEntry();

// Stops the second line, saves the settings, gives back the work area,
// writes or removes the autostart entry, removes the markers, starts the
// program again when restart is set, and ends the process with code 0.
[[noreturn]] void QuitTicker(bool restart);

// The arguments a restarted ticker gets: this run's switches that choose its
// folders and mode, without the one-time ones (feed hand-over, autostart
// delay, snapshot).
std::vector<std::string> RestartArguments(const std::vector<std::string>& arguments);

// Lets SIGTERM and SIGINT end the ticker through QuitTicker: the handler
// only sets TickerState.main.quitRequest, which the main loop acts on. A second
// signal while the first is pending ends the process at once.
void InstallQuitSignals();
