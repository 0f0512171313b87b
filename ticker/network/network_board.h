// The network board's one-second schedule (messages, presence, users) and the
// requests between the board and the settings window. Main thread only.
#pragma once

#include "toolkit/core/environment/environment.h"

// Seconds between message polls, presence renewals and user polls.
constexpr int kMessagePollSeconds = 10;
constexpr int kPresenceSeconds = 60;
constexpr int kUserPollSeconds = 10;

struct NetworkBoardRecord {
  // Requests to the board: poll the messages at the next tick (after a send
  // or a delete); renew the presence and poll the users at the next tick
  // (after a name change). Both are set at start, so that a ticker shows the
  // board and announces itself at its first tick.
  bool pollNow = true;
  bool usersNow = true;
  // The group names are read from the folder at the first tick in network mode.
  bool groupNamesPending = true;
  // Requests to the settings window, which clears them when it serves them:
  // the message list or the user list changed, group names came from files.
  bool messagesChanged = false;
  bool usersChanged = false;
  bool groupNamesRead = false;
  // Seconds since the last message poll, presence renewal and user poll.
  int messageSeconds = 0;
  int presenceSeconds = 0;
  int userSeconds = 0;
};
extern NetworkBoardRecord NetworkBoard;

// Called once a second by the main loop; does nothing unless messageMode is
// network messaging. Reads the group names at its first tick; after each
// message poll a new content cycle is asked for, so that the line picks up
// the new "currenttext.txt".
void PollNetworkBoard(const kivo::core::LocalTime& now = kivo::core::local_time_now());
