#include "ticker/network/network_board.h"

#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/network/message_board.h"
#include "ticker/network/presence.h"
#include "ticker/network/receivers.h"

NetworkBoardRecord NetworkBoard;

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

  if (board.pollNow || board.messageSeconds >= kMessagePollSeconds) {
    board.pollNow = false;
    board.messageSeconds = 0;
    if (PollMessages(now)) board.messagesChanged = true;
    TickerState.newTextReady = false;
    TickerState.downloadRequest = true;
  }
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
