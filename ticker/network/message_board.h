// Network messages: their files in the network folder, the list this ticker
// accepted and "currenttext.txt" in AppData. Main thread only, but for
// WriteMessageFile (the board's share work).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/network/network_folder.h"

// The accepted texts, one per line: the source of a network-mode cycle.
constexpr const char* kCurrentTextFile = "currenttext.txt";
// At most this many messages are shown.
constexpr size_t kMaxMessages = 100;
// A message file is read up to this size: the longest real one (a text, a
// sender and a thousand receivers) stays far below it.
constexpr size_t kMessageFileMaxBytes = 128 * 1024;
// The text of a message: what fits into one line of kSharedLineMax
// characters after "msg=".
constexpr size_t kMessageTextMax = kSharedLineMax - 4;

// A send tries at most this many names: the milliseconds of ten seconds.
constexpr int kMessageNameTries = 10000;

// "msg_YYYYMMDDhhmmssmmm.txt" for the given time and millisecond part (0-999).
std::string MessageFileName(const kivo::core::LocalTime& time, int millis);

// The content of a message file: "msg=TEXT", "sender=NAME", one "to=" line
// per receiver and "expire=never" or "expire=STAMP DD.MM.YYYY hh:mm + N"
// (the minute of sending rounded to the nearest minute plus N minutes).
// Texts are made one line each; the text is cut to kMessageTextMax.
std::string ComposeMessageFile(std::string_view text, std::string_view sender,
                               const std::vector<std::string>& receivers, int expiryMinutes,
                               const kivo::core::LocalTime& now);

// What a message file says to one reader.
struct MessageFile {
  bool hasText = false;  // a "msg=" line was there
  std::string text;
  std::string sender;
  bool addressedToMe = false;  // a "to=" line named the reader (IsAddressedTo)
  MinuteStamp expiry = 0;      // 0: never
};
MessageFile ParseMessageFile(std::string_view content, std::string_view readerName, int readerGroups);

// One accepted message.
struct NetworkMessage {
  std::string text;
  std::string sender;
  std::string path;  // its file in the network folder
};
struct NetworkMessagesRecord {
  std::vector<NetworkMessage> list;  // in folder order, at most kMaxMessages
  uint32_t checksum = 0;             // sum of the bytes of all accepted texts
};
extern NetworkMessagesRecord NetworkMessages;

// Reads every message file of the network folder: expired ones are removed
// ("msg expired: %s"); with nameAndGroups on only those addressed to this
// ticker are accepted. Writes the accepted texts to "currenttext.txt". True
// when the accepted messages differ from those of the last poll. A folder
// that cannot be listed keeps the last messages. (The running ticker polls
// on the board's poll thread instead: network_board.h.)
bool PollMessages(const kivo::core::LocalTime& now = kivo::core::local_time_now());

struct MessageScanRequest;
struct MessageScanResult;
// What a poll asks of the folder, from the settings.
MessageScanRequest MessageScanRequestFor(const kivo::core::LocalTime& now);
// Takes a finished poll on the main thread: its log lines, the list, the
// texts into "currenttext.txt". True when the list changed. An unreachable
// folder changes nothing.
bool ApplyMessageScan(MessageScanResult result);

// Drops a message file for all tickers: the text (made one line, cut to
// kMessageTextMax), this ticker as sender, MessageReceivers() and
// messageExpiry. The file gets the first free name from the time of sending
// on (the next millisecond, then the next second), so two tickers sending in
// the same millisecond keep both messages.
// Asks for an immediate poll. False when the folder cannot be written.
// (The running ticker sends on the board's share thread: network_board.h.)
bool SendNetworkMessage(std::string_view text,
                        const kivo::core::LocalTime& now = kivo::core::local_time_now());

// A message ready to go: its one-line text and its file's content, composed
// on the main thread (the receivers come from the settings).
struct OutgoingMessage {
  std::string line;
  std::string content;
  kivo::core::LocalTime time;
  int firstMillis = 0;
};
OutgoingMessage ComposeOutgoingMessage(std::string_view text,
                                       const kivo::core::LocalTime& now = kivo::core::local_time_now());
// The share work of a send: the file under the first free name in
// `folder`. `path` is the file written, or the last name tried.
struct SentMessage {
  bool written = false;
  bool noFreeName = false;  // every name of ten seconds was taken
  std::string path;
};
SentMessage WriteMessageFile(const std::string& folder, const OutgoingMessage& message);
// The log lines of a send's outcome ("  %s ok", "  %s error", "  error: no
// free message name"); a written message asks for an immediate poll.
void NoteSentMessage(const SentMessage& sent);

// Removes the file of message `index` of the list for everyone, asks for an
// immediate poll and shows "Message deleted." for about one and a half
// seconds. False for an index outside the list, and when the file stays
// (this user may not remove it): then "  error" is logged and the notice
// says that the message could not be deleted. (The running ticker deletes
// on the board's share thread: network_board.h.)
bool DeleteNetworkMessage(int index);

// The entries of the settings window's message list: "sender: text".
std::vector<std::string> FillMessageList();
