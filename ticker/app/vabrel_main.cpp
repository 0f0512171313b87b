// The ticker program's entry: the toolkit calls kvmain once it has started.
#include "ticker/app/ticker_main.h"

void kvmain() { TickerMain(); }
