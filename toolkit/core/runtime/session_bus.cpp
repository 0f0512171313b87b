#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/session_bus.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/display.h"

namespace {

struct Watched {
  int fd = -1;
  short events = 0;
};
Watched g_watched;

void serve_bus() {
  auto& port = kivo::port::backend();
  auto& bus = port.session_bus();
  bus.process();
  const Watched now{bus.descriptor(), bus.descriptor_events()};
  if (now.fd != g_watched.fd || now.events != g_watched.events) {
    port.display().watch_descriptor(now.fd, now.events);
    g_watched = now;
  }
}

}  // namespace

kivo::port::SessionBus& kvsession_bus() {
  kvset_bus_hook(serve_bus);
  return kivo::port::backend().session_bus();
}
