// The network board's one-second schedule (messages, presence, users) and the
// requests between the board and the settings window. Main thread only; the
// message polls run on the board's poll thread (board_poller.h).
#pragma once

#include "ticker/network/message_scan.h"
#include "toolkit/core/environment/environment.h"

// Seconds between message polls, presence renewals and user polls.
constexpr int kMessagePollSeconds = 10;
constexpr int kPresenceSeconds = 60;
constexpr int kUserPollSeconds = 10;
// A poll that has not finished after this many seconds counts as a folder
// that is not reachable (a hung share); its result is still taken when it
// comes.
constexpr int kPollTimeoutSeconds = 15;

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
  // Seconds the running poll has taken so far; whether the folder could not
  // be reached at the last poll (or the running one timed out).
  int pollRunningSeconds = 0;
  bool unreachable = false;
};
extern NetworkBoardRecord NetworkBoard;

// Called once a second by the main loop; does nothing unless messageMode is
// network messaging. Reads the group names at its first tick; after each
// message poll a new content cycle is asked for, so that the line picks up
// the new "currenttext.txt".
// The message poll goes to the poll thread; its result is taken at a later
// tick. A folder that vanished or does not answer within
// kPollTimeoutSeconds shows "Network folder not reachable" in the status
// line and keeps the last messages on the line.
void PollNetworkBoard(const kivo::core::LocalTime& now = kivo::core::local_time_now());

// Waits up to `seconds` for the running poll and takes its result as a tick
// would (tests; the schedule's tick takes it otherwise). False when none
// finished.
bool FinishNetworkPoll(double seconds);
// Lists the folder with another lister from now on (tests: a share that
// stalls); nullptr puts the real listing back.
void UseMessageFolderLister(MessageFolderLister lister);
