#include "ticker/core/ticker_main.h"

void TickerMain() {
  TickerTimers timers;
  StartUp(timers);
  RunMainLoop(timers);
}
