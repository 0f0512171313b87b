#include "ticker/network/network_board.h"

#include <memory>

#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/status.h"
#include "ticker/network/board_poller.h"
#include "ticker/network/message_board.h"
#include "ticker/network/presence.h"
#include "ticker/network/receivers.h"

NetworkBoardRecord NetworkBoard;

namespace {

std::unique_ptr<BoardPoller>& PollerSlot() {
  static std::unique_ptr<BoardPoller> poller;
  return poller;
}

BoardPoller& Poller() {
  if (!PollerSlot()) PollerSlot() = std::make_unique<BoardPoller>();
  return *PollerSlot();
}

const char* UnreachableText() {
  return TickerSettings.language == 1 ? "Netzwerkordner nicht erreichbar" : "Network folder not reachable";
}

void MarkUnreachable(bool unreachable) {
  NetworkBoardRecord& board = NetworkBoard;
  if (unreachable && !board.unreachable) LogLine("network folder not reachable: %s", NetworkFolder().c_str());
  if (!unreachable && board.unreachable) LogLine("network folder reachable again");
  board.unreachable = unreachable;
}

// The finished poll, when there is one: the list and "currenttext.txt" are
// renewed and a new content cycle picks them up; an unreachable folder
// keeps both.
void TakePollResult() {
  std::optional<MessageScanResult> result = Poller().Take();
  if (!result) return;
  NetworkBoard.pollRunningSeconds = 0;
  MarkUnreachable(!result->reachable);
  if (!result->reachable) {
    ApplyMessageScan(std::move(*result));  // its log lines
    return;
  }
  if (ApplyMessageScan(std::move(*result))) NetworkBoard.messagesChanged = true;
  TickerState.line.newTextReady = false;
  TickerState.main.downloadRequest = true;
}

}  // namespace

bool FinishNetworkPoll(double seconds) {
  if (!Poller().Busy()) return false;
  if (!Poller().WaitDone(seconds)) return false;
  TakePollResult();
  return true;
}

void UseMessageFolderLister(MessageFolderLister lister) {
  PollerSlot().reset();
  if (lister) PollerSlot() = std::make_unique<BoardPoller>(std::move(lister));
  NetworkBoard.pollRunningSeconds = 0;
}

void PollNetworkBoard(const kivo::core::LocalTime& now) {
  if (TickerSettings.messageMode != kModeNetwork) return;
  NetworkBoardRecord& board = NetworkBoard;
  if (board.groupNamesPending) {
    board.groupNamesPending = false;
    if (ReadGroupNames()) board.groupNamesRead = true;
  }
  ++board.messageSeconds;
  ++board.presenceSeconds;
  ++board.userSeconds;

  TakePollResult();
  if (Poller().Busy() && ++board.pollRunningSeconds >= kPollTimeoutSeconds) MarkUnreachable(true);
  if ((board.pollNow || board.messageSeconds >= kMessagePollSeconds) && !Poller().Busy()) {
    board.pollNow = false;
    board.messageSeconds = 0;
    Poller().Start(MessageScanRequestFor(now));
  }
  if (board.unreachable) ShowStatus("%s", UnreachableText());
  if (board.usersNow || board.presenceSeconds >= kPresenceSeconds) {
    board.presenceSeconds = 0;
    WritePresence(now);
  }
  if (board.usersNow || board.userSeconds >= kUserPollSeconds) {
    board.usersNow = false;
    board.userSeconds = 0;
    if (PollUsers(now)) board.usersChanged = true;
  }
}
