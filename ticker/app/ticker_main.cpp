#include "ticker/app/ticker_main.h"

#include "ticker/content/content_command_line.h"
#include "ticker/app/bus_control.h"
#include "ticker/core/command_line.h"

void TickerMain() {
  // -convert=, -importopml=, -exportopml= do their work and end the program
  // before anything of the line starts.
  int exitCode = 0;
  if (RunContentSwitches(TickerCommandLine(), exitCode)) kvexit(exitCode);
  // -pause, -next, -message=... talk to the running ticker and end.
  if (RunBusSwitches(exitCode)) kvexit(exitCode);
  TickerTimers timers;
  StartUp(timers);
  RunMainLoop(timers);
}
