// The readers of files other tickers put into the shared folders: message
// files, presence files and the shared feed file, from arbitrary bytes. Each
// must read without crashing and keep to its limits. The same bytes as a
// typed text, a ticker name or a computer name must come back unchanged
// (made one line) from the files this ticker writes, and never yield a
// file name outside the rule.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ticker/network/message_board.h"
#include "ticker/network/presence.h"
#include "ticker/network/shared_feeds.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void ReadForeignFiles(std::string_view content) {
  const MessageFile message = ParseMessageFile(content, "Anna", 4);
  Check(message.text.size() <= kMessageTextMax && message.expiry >= 0);
  Check(message.text.find('\n') == std::string::npos && message.sender.find('\n') == std::string::npos);

  const PresenceFile presence = ParsePresenceFile(content);
  Check(presence.name.size() <= kUserNameMax && presence.expiry >= 0);

  const SharedFeedFile feeds = ParseSharedFeedFile(content);
  Check(feeds.feedSection.size() <= content.size() && feeds.feedColour <= 0xFFFFFF && feeds.version >= 0);
  Check(feeds.complete == (content.find(kSharedFeedEnd) != std::string_view::npos));

  for (const std::string& line : SplitSharedLines(content))
    Check(line.size() <= kSharedLineMax && line.find('\r') == std::string::npos);
}

// The bytes as what a user types and names: what this ticker writes reads back.
void WriteAndReadBack(std::string_view content) {
  const std::string_view name = content.substr(0, 200);
  const kivo::core::LocalTime now{2025, 3, 17, 10, 0, 40, 1};
  const std::string file = ComposeMessageFile(content, name, {std::string(name), "#grp3"}, 5, now);
  const MessageFile message = ParseMessageFile(file, name, 0);
  Check(message.hasText && message.text == OneLineText(content.substr(0, kMessageTextMax)));
  Check(message.sender == OneLineText(name) && message.addressedToMe == (OneLineText(name) == name));
  Check(message.expiry == MinuteStampOf(now) + 1 + 5);
  Check(ParseMessageFile(file, "somebody else", 4).addressedToMe);

  const PresenceFile presence = ParsePresenceFile(ComposePresenceFile(name, now));
  Check(presence.expiry == MinuteStampOf(now) + kPresenceLifetimeMinutes);
  Check(presence.name.size() <= kUserNameMax && presence.name.find('\n') == std::string::npos);

  const std::string fileName = PresenceFileName(content, name, content.substr(content.size() / 2));
  Check(fileName.starts_with("user_") && fileName.ends_with(".txt") && fileName.size() <= 5 + 200 + 4);
  for (char c : std::string_view(fileName).substr(5, fileName.size() - 9))
    Check((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  ReadForeignFiles(content);
  WriteAndReadBack(content);
  return 0;
}
