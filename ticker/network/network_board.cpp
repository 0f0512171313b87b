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

// The share thread and the message scanner that lives on it (only its work
// touches the scanner).
struct ShareThread {
  explicit ShareThread(MessageFolderLister lister) : scanner(std::make_shared<MessageScanner>(std::move(lister))) {}
  std::shared_ptr<MessageScanner> scanner;
  BoardPoller poller;
  uint64_t lastFinished = 0;
};

std::unique_ptr<ShareThread>& ShareSlot() {
  static std::unique_ptr<ShareThread> share;
  return share;
}

ShareThread& Share() {
  if (!ShareSlot()) ShareSlot() = std::make_unique<ShareThread>(ListMessageFolder);
  return *ShareSlot();
}

bool German() { return TickerSettings.language == 1; }

const char* UnreachableText() {
  return German() ? "Netzwerkordner nicht erreichbar" : "Network folder not reachable";
}

void MarkUnreachable(bool unreachable) {
  NetworkBoardRecord& board = NetworkBoard;
  if (unreachable && !board.unreachable) LogLine("network folder not reachable: %s", NetworkFolder().c_str());
  if (!unreachable && board.unreachable) LogLine("network folder reachable again");
  board.unreachable = unreachable;
}

// A finished message poll: the list and "currenttext.txt" are renewed and a
// new content cycle picks them up; an unreachable folder keeps both.
void TakeMessageScan(MessageScanResult result) {
  NetworkBoard.messagePollQueued = false;
  MarkUnreachable(!result.reachable);
  if (!result.reachable) {
    ApplyMessageScan(std::move(result));  // its log lines
    return;
  }
  if (ApplyMessageScan(std::move(result))) NetworkBoard.messagesChanged = true;
  TickerState.line.newTextReady = false;
  TickerState.main.downloadRequest = true;
}

// Counts the seconds the share thread has finished nothing while busy.
void WatchShare(ShareThread& share) {
  NetworkBoardRecord& board = NetworkBoard;
  const uint64_t finished = share.poller.Finished();
  if (share.poller.Busy() && finished == share.lastFinished) {
    if (++board.stalledSeconds >= kPollTimeoutSeconds) MarkUnreachable(true);
  } else {
    board.stalledSeconds = 0;
  }
  share.lastFinished = finished;
}

void PostGroupNames(ShareThread& share) {
  NetworkBoard.groupNamesQueued = true;
  share.poller.Post([folder = NetworkFolder(), defaults = GroupNameDefaults()]() -> BoardPoller::Done {
    GroupNameSet names = ReadGroupNameFiles(folder, defaults);
    return [names = std::move(names)] {
      NetworkBoard.groupNamesQueued = false;
      if (ApplyGroupNames(names)) NetworkBoard.groupNamesRead = true;
    };
  });
}

void PostMessagePoll(ShareThread& share, const kivo::core::LocalTime& now) {
  NetworkBoard.messagePollQueued = true;
  share.poller.Post([scanner = share.scanner, request = MessageScanRequestFor(now)]() -> BoardPoller::Done {
    auto result = std::make_shared<MessageScanResult>(scanner->Scan(request));
    return [result] { TakeMessageScan(std::move(*result)); };
  });
}

void PostPresence(ShareThread& share, const kivo::core::LocalTime& now) {
  NetworkBoard.presenceQueued = true;
  // The file this ticker writes from now on: a removal posted later finds it.
  const std::string previous = NetworkUsers.ownPresenceFile;
  NetworkUsers.ownPresenceFile = OwnPresencePath();
  share.poller.Post([path = NetworkUsers.ownPresenceFile, previous,
                     content = ComposePresenceFile(TickerSettings.tickerName, now)]() -> BoardPoller::Done {
    const bool written = WritePresenceFile(path, content, previous);
    return [written, path] {
      NetworkBoard.presenceQueued = false;
      if (!written) LogLine("error generating %s", path.c_str());
    };
  });
}

void PostUserPoll(ShareThread& share, const kivo::core::LocalTime& now) {
  NetworkBoard.usersQueued = true;
  share.poller.Post([folder = NetworkFolder(), stamp = MinuteStampOf(now)]() -> BoardPoller::Done {
    auto scan = std::make_shared<UserScan>(ScanUsers(folder, stamp));
    return [scan] {
      NetworkBoard.usersQueued = false;
      if (ApplyUserScan(std::move(*scan))) NetworkBoard.usersChanged = true;
    };
  });
}

}  // namespace

bool FinishBoardWork(double seconds) {
  if (!ShareSlot()) return false;
  const bool taken = ShareSlot()->poller.TakeDone() > 0;
  if (!taken && !ShareSlot()->poller.Busy()) return false;
  const bool finished = ShareSlot()->poller.WaitIdle(seconds);
  ShareSlot()->poller.TakeDone();
  return finished;
}

void UseMessageFolderLister(MessageFolderLister lister) {
  ShareSlot().reset();
  if (lister) ShareSlot() = std::make_unique<ShareThread>(std::move(lister));
  NetworkBoardRecord& board = NetworkBoard;
  board.stalledSeconds = 0;
  board.messagePollQueued = board.presenceQueued = board.usersQueued = board.groupNamesQueued = false;
}

void PollNetworkBoard(const kivo::core::LocalTime& now) {
  if (TickerSettings.messageMode != kModeNetwork) return;
  NetworkBoardRecord& board = NetworkBoard;
  ShareThread& share = Share();
  ++board.messageSeconds;
  ++board.presenceSeconds;
  ++board.userSeconds;

  share.poller.TakeDone();
  WatchShare(share);
  if (board.groupNamesPending && !board.groupNamesQueued) {
    board.groupNamesPending = false;
    PostGroupNames(share);
  }
  if ((board.pollNow || board.messageSeconds >= kMessagePollSeconds) && !board.messagePollQueued) {
    board.pollNow = false;
    board.messageSeconds = 0;
    PostMessagePoll(share, now);
  }
  if (board.unreachable) ShowStatus("%s", UnreachableText());
  if (board.usersNow) board.presenceNow = true;
  if ((board.presenceNow || board.presenceSeconds >= kPresenceSeconds) && !board.presenceQueued) {
    board.presenceNow = false;
    board.presenceSeconds = 0;
    PostPresence(share, now);
  }
  if ((board.usersNow || board.userSeconds >= kUserPollSeconds) && !board.usersQueued) {
    board.usersNow = false;
    board.userSeconds = 0;
    PostUserPoll(share, now);
  }
}

void PostNetworkMessage(std::string_view text, const kivo::core::LocalTime& now) {
  OutgoingMessage message = ComposeOutgoingMessage(text, now);
  LogLine("Send networknews: %s", message.line.c_str());
  Share().poller.Post([folder = NetworkFolder(), message = std::move(message)]() -> BoardPoller::Done {
    SentMessage sent = WriteMessageFile(folder, message);
    return [sent = std::move(sent), line = message.line] {
      NoteSentMessage(sent);
      if (sent.written) return;
      NetworkBoard.unsentText = line;
      ShowStatus("%s", German() ? "Fehler beim Senden der Nachricht. Netzwerk und Einstellungen ok?"
                                : "Could not send message, please check network or settings.");
    };
  });
}

bool PostMessageDeletion(int index) {
  if (index < 0 || size_t(index) >= NetworkMessages.list.size()) return false;
  const std::string path = NetworkMessages.list[size_t(index)].path;
  LogLine("Del msg %s", path.c_str());
  Share().poller.Post([path]() -> BoardPoller::Done {
    const bool removed = RemoveNetworkFile(path);
    return [removed] {
      if (!removed) LogLine("  error");
      NetworkBoard.pollNow = true;
      const bool german = German();
      ShowStatus("%s", removed    ? (german ? "Nachricht gel\xF6scht." : "Message deleted.")
                       : german ? "Die Nachricht konnte nicht gel\xF6scht werden."
                                : "The message could not be deleted.");
    };
  });
  return true;
}

void PostPresenceRemoval() {
  if (NetworkUsers.ownPresenceFile.empty()) return;
  Share().poller.Post([path = NetworkUsers.ownPresenceFile]() -> BoardPoller::Done {
    RemoveNetworkFile(path);
    return nullptr;
  });
  NetworkUsers.ownPresenceFile.clear();
}
