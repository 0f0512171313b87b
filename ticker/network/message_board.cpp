#include "ticker/network/message_board.h"

#include <cstdint>
#include <ctime>

#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/write_failure.h"
#include "ticker/network/message_scan.h"
#include "ticker/network/network_board.h"
#include "ticker/network/receivers.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/text/text.h"
#include "toolkit/widgets/dialogs/dialogs.h"

NetworkMessagesRecord NetworkMessages;

namespace {

constexpr double kDeletedNoticeSeconds = 1.5;

// The local time `seconds` after `time`, as the calendar counts it.
kivo::core::LocalTime SecondsLater(const kivo::core::LocalTime& time, int seconds) {
  if (seconds == 0) return time;
  std::tm tm{};
  tm.tm_year = time.year - 1900;
  tm.tm_mon = time.month - 1;
  tm.tm_mday = time.day;
  tm.tm_hour = time.hour;
  tm.tm_min = time.minute;
  tm.tm_sec = time.second + seconds;
  tm.tm_isdst = -1;
  if (std::mktime(&tm) == std::time_t(-1)) return time;  // normalises tm in place
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

bool SameMessages(const std::vector<NetworkMessage>& a, const std::vector<NetworkMessage>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].text != b[i].text || a[i].sender != b[i].sender || a[i].path != b[i].path) return false;
  return true;
}

}  // namespace

std::string MessageFileName(const kivo::core::LocalTime& time, int millis) {
  return kivo::core::format("msg_%04d%02d%02d%02d%02d%02d%03d.txt", time.year, time.month, time.day,
                            time.hour, time.minute, time.second, millis % 1000);
}

std::string ComposeMessageFile(std::string_view text, std::string_view sender,
                               const std::vector<std::string>& receivers, int expiryMinutes,
                               const kivo::core::LocalTime& now) {
  std::string file = "msg=" + OneLineText(text.substr(0, kMessageTextMax)) + "\n";
  file += "sender=" + OneLineText(sender) + "\n";
  for (const std::string& receiver : receivers) file += "to=" + OneLineText(receiver) + "\n";
  if (expiryMinutes <= 0)
    file += "expire=never\n";
  else
    file += kivo::core::format("expire=%lld %02d.%02d.%04d %02d:%02d + %d\n",
                               static_cast<long long>(RoundedMinuteStampOf(now) + expiryMinutes), now.day,
                               now.month, now.year, now.hour, now.minute, expiryMinutes);
  return file;
}

MessageFile ParseMessageFile(std::string_view content, std::string_view readerName, int readerGroups) {
  MessageFile message;
  for (const std::string& line : SplitSharedLines(content)) {
    const std::string_view view(line);
    if (view.starts_with("msg=")) {
      message.hasText = true;
      message.text = view.substr(4);
    } else if (view.starts_with("sender=")) {
      message.sender = view.substr(7);
    } else if (view.starts_with("to=")) {
      if (IsAddressedTo(view.substr(3), readerName, readerGroups)) message.addressedToMe = true;
    } else if (view.starts_with("expire=")) {
      message.expiry = LeadingNumber(view.substr(7));
    }
  }
  return message;
}

MessageScanRequest MessageScanRequestFor(const kivo::core::LocalTime& now) {
  MessageScanRequest request;
  request.folder = NetworkFolder();
  request.readerName = TickerSettings.tickerName;
  request.readerGroups = TickerSettings.groupFlags;
  request.nameAndGroups = TickerSettings.nameAndGroups != 0;
  request.now = MinuteStampOf(now);
  return request;
}

bool ApplyMessageScan(MessageScanResult result) {
  for (const std::string& line : result.logLines) LogLine("%s", line.c_str());
  if (!result.reachable) return false;
  std::string shown;
  for (const NetworkMessage& message : result.list) shown += message.text + "\n";
  const std::string path = InAppData(kCurrentTextFile);
  if (!kvfile_writetext(shown, path.c_str()))
    LogLine("could not write %s: %s", path.c_str(), WriteErrorText(kvfile_last_error()).c_str());
  // The whole list decides, not the checksum alone: two lists with the same
  // byte sum would leave the settings window showing (and deleting by
  // position from) a list that is gone.
  const bool changed = !SameMessages(result.list, NetworkMessages.list);
  NetworkMessages.list = std::move(result.list);
  NetworkMessages.checksum = result.checksum;
  return changed;
}

bool PollMessages(const kivo::core::LocalTime& now) {
  static MessageScanner scanner;
  return ApplyMessageScan(scanner.Scan(MessageScanRequestFor(now), SIZE_MAX, SIZE_MAX));
}

OutgoingMessage ComposeOutgoingMessage(std::string_view text, const kivo::core::LocalTime& now) {
  OutgoingMessage message;
  message.line = OneLineText(text.substr(0, kMessageTextMax));
  message.content = ComposeMessageFile(message.line, TickerSettings.tickerName, MessageReceivers(),
                                       TickerSettings.messageExpiry, now);
  message.time = now;
  message.firstMillis = kvmillipart();
  return message;
}

SentMessage WriteMessageFile(const std::string& folder, const OutgoingMessage& message) {
  // The first free name from the time of sending on: a name another ticker
  // took in the same millisecond is never replaced. When every millisecond
  // of the second is taken, the names of the following seconds come next.
  EnterShare();
  SentMessage sent;
  kivo::core::LocalTime stamp = message.time;
  for (int step = 0; step < kMessageNameTries; ++step) {
    if (step > 0 && step % 1000 == 0) stamp = SecondsLater(message.time, step / 1000);
    sent.path = InSharedFolder(folder, MessageFileName(stamp, (message.firstMillis + step) % 1000));
    switch (kvfile_write_new(message.content.data(), sent.path.c_str(), message.content.size())) {
      case kvnewfile_written:
        sent.written = true;
        return sent;
      case kvnewfile_exists:
        continue;
      case kvnewfile_failed:
        return sent;
    }
  }
  sent.noFreeName = true;
  return sent;
}

void NoteSentMessage(const SentMessage& sent) {
  if (sent.written) {
    LogLine("  %s ok", sent.path.c_str());
    NetworkBoard.pollNow = true;
  } else if (sent.noFreeName) {
    LogLine("  error: no free message name");
  } else {
    LogLine("  %s error", sent.path.c_str());
  }
}

bool SendNetworkMessage(std::string_view text, const kivo::core::LocalTime& now) {
  const OutgoingMessage message = ComposeOutgoingMessage(text, now);
  LogLine("Send networknews: %s", message.line.c_str());
  const SentMessage sent = WriteMessageFile(NetworkFolder(), message);
  NoteSentMessage(sent);
  return sent.written;
}

bool DeleteNetworkMessage(int index) {
  if (index < 0 || size_t(index) >= NetworkMessages.list.size()) return false;
  const std::string& path = NetworkMessages.list[size_t(index)].path;
  LogLine("Del msg %s", path.c_str());
  const bool removed = RemoveNetworkFile(path);
  if (!removed) LogLine("  error");
  NetworkBoard.pollNow = true;
  // A transient notice for about one and a half seconds (code page 1252 text).
  const bool german = TickerSettings.language == 1;
  showNotice("%s", removed  ? (german ? "Nachricht gel\xF6scht." : "Message deleted.")
                   : german ? "Die Nachricht konnte nicht gel\xF6scht werden."
                            : "The message could not be deleted.");
  kvwait(kDeletedNoticeSeconds - kvnotice_seconds);
  closeNotice();
  return removed;
}

std::vector<std::string> FillMessageList() {
  std::vector<std::string> entries;
  for (const NetworkMessage& message : NetworkMessages.list)
    entries.push_back(message.sender + ": " + message.text);
  return entries;
}
