// A ticker in network mode reduced to its message board, for the load test
// of a shared folder: it sends -count messages as fast as it can, running
// the board's one-second step after every tenth, then runs it until the
// folder holds -expect messages (at most a minute) and leaves the list it
// accepted in "currenttext.txt" of its -AppDir. Exit code 0 when every send
// succeeded and the folder filled up.
#include <cstdio>
#include <string>

#include "ticker/core/settings.h"
#include "ticker/network/message_board.h"
#include "ticker/network/network_board.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/text/text.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"

void kvmain() {
  std::string folder, name, count = "200", expect = "1000";
  if (!kvopt_value("folder", folder) || !kvopt_value("name", name)) {
    std::printf("usage: network_board_peer -AppDir=DIR -folder=DIR -name=NAME [-count=N] [-expect=N]\n");
    kvexit(2);
  }
  kvopt_value("count", count);
  kvopt_value("expect", expect);
  SetDefaultSettings(TickerSettings, 1920);
  TickerSettings.messageMode = kModeNetwork;
  TickerSettings.networkFolder = folder;
  TickerSettings.tickerName = name;
  TickerSettings.messageExpiry = 0;

  const int messages = std::stoi(count);
  int failed = 0;
  for (int i = 0; i < messages; ++i) {
    if (!SendNetworkMessage(kivo::core::format("%s message %03d", name.c_str(), i))) ++failed;
    if (i % 10 == 9) PollNetworkBoard();
  }
  const size_t wanted = size_t(std::stoul(expect));
  const int64_t deadline = kvmillis() + 60000;
  while (ListNetworkFiles("msg_*.txt").size() < wanted && kvmillis() < deadline) {
    PollNetworkBoard();
    kivo::port::backend().clock().sleep_us(20000);
  }
  const size_t seen = ListNetworkFiles("msg_*.txt").size();
  PollMessages();
  std::printf("%s: %d sent, %d failed, %zu in the folder, %zu shown\n", name.c_str(), messages - failed,
              failed, seen, NetworkMessages.list.size());
  std::fflush(stdout);
  kvexit(failed == 0 && seen >= wanted ? 0 : 1);
}
