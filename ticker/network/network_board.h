// The network board's one-second schedule (messages, presence, users, group
// names), the user's sends and deletes, and the requests between the board
// and the settings window. Main thread only: every access to the share goes
// to the board's share thread (board_poller.h) and its result is taken on a
// later tick.
#pragma once

#include <string>
#include <string_view>

#include "ticker/network/message_scan.h"
#include "toolkit/core/environment/environment.h"

// Seconds between message polls, presence renewals and user polls.
constexpr int kMessagePollSeconds = 10;
constexpr int kPresenceSeconds = 60;
constexpr int kUserPollSeconds = 10;
// When the share thread has finished nothing for this many seconds, the
// folder counts as not reachable (a hung share); the results are still
// taken when they come.
constexpr int kPollTimeoutSeconds = 15;
// At exit the presence file's removal is waited for this long at most.
constexpr double kQuitShareWaitSeconds = 1.0;

struct NetworkBoardRecord {
  // Requests to the board: poll the messages at the next tick (after a send
  // or a delete); renew the presence and poll the users at the next tick
  // (after a name change). Both are set at start, so that a ticker shows the
  // board and announces itself at its first tick.
  bool pollNow = true;
  bool usersNow = true;
  bool presenceNow = false;  // a renewal asked for while the last one still ran
  // The group names are read from the folder at the first tick in network mode.
  bool groupNamesPending = true;
  // Requests to the settings window, which clears them when it serves them:
  // the message list or the user list changed, group names came from files.
  bool messagesChanged = false;
  bool usersChanged = false;
  bool groupNamesRead = false;
  // A message whose send failed: the settings window puts it back into the
  // empty editor, so that the user's text is not lost.
  std::string unsentText;
  // Seconds since the last message poll, presence renewal and user poll.
  int messageSeconds = 0;
  int presenceSeconds = 0;
  int userSeconds = 0;
  // Work of each kind that went to the share thread and whose result has
  // not been taken yet: no second one is posted behind a hung share.
  bool messagePollQueued = false;
  bool presenceQueued = false;
  bool usersQueued = false;
  bool groupNamesQueued = false;
  // Seconds the share thread has been busy without finishing anything;
  // whether the folder could not be reached at the last poll (or the share
  // thread hangs).
  int stalledSeconds = 0;
  bool unreachable = false;
};
extern NetworkBoardRecord NetworkBoard;

// Called once a second by the main loop; does nothing unless messageMode is
// network messaging. Takes the results the share thread finished, then
// posts what is due: the group names at the first tick, the message poll
// (after which a new content cycle picks up "currenttext.txt"), the
// presence renewal and the user poll. A folder that vanished or a share
// thread that finished nothing for kPollTimeoutSeconds shows "Network
// folder not reachable" in the status line and keeps the last messages on
// the line.
void PollNetworkBoard(const kivo::core::LocalTime& now = kivo::core::local_time_now());

// Sends a message (as SendNetworkMessage) on the share thread: it is done
// when the share answers. A send that fails logs its error, says so in the
// status line and hands the text back through NetworkBoard.unsentText.
void PostNetworkMessage(std::string_view text, const kivo::core::LocalTime& now = kivo::core::local_time_now());
// Deletes message `index` of the list for everyone on the share thread; its
// outcome ("Message deleted." or that it could not be deleted) goes to the
// status line. False for an index outside the list.
bool PostMessageDeletion(int index);
// Removes this ticker's presence file on the share thread (before a name
// change; at exit, followed by FinishBoardWork).
void PostPresenceRemoval();

// Waits up to `seconds` until the share thread has done everything posted
// and takes the results as a tick would (tests, exit). False when nothing
// was posted or it did not finish in time.
bool FinishBoardWork(double seconds);
// Lists the message folder with another lister from now on (tests: a share
// that stalls); nullptr puts the real listing back. Starts a new share thread.
void UseMessageFolderLister(MessageFolderLister lister);
