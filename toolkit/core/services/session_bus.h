// The desktop's session message bus (port SessionBus), served from the entry
// thread's idle wait: the first call installs the runtime's bus hook, which
// dispatches what arrived before and after every wait and hands the
// connection's descriptor to the display's wait. Entry thread only.
#pragma once

#include "toolkit/port/session_bus.h"

kivo::port::SessionBus& kvsession_bus();
