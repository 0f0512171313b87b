// The readers of files other tickers put into the shared folders: message
// files, presence files and the shared feed file, from arbitrary bytes. Each
// must read without crashing and keep to its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ticker/network/message_board.h"
#include "ticker/network/presence.h"
#include "ticker/network/shared_feeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);

  const MessageFile message = ParseMessageFile(content, "Anna", 4);
  if (message.text.size() > kMessageTextMax || message.expiry < 0) std::abort();
  if (message.text.find('\n') != std::string::npos || message.sender.find('\n') != std::string::npos)
    std::abort();

  const PresenceFile presence = ParsePresenceFile(content);
  if (presence.name.size() > kUserNameMax || presence.expiry < 0) std::abort();

  const SharedFeedFile feeds = ParseSharedFeedFile(content);
  if (feeds.feedSection.size() > size || feeds.feedColour > 0xFFFFFF || feeds.version < 0) std::abort();
  if (feeds.complete != (content.find(kSharedFeedEnd) != std::string_view::npos)) std::abort();

  for (const std::string& line : SplitSharedLines(content))
    if (line.size() > kSharedLineMax || line.find('\r') != std::string::npos) std::abort();
  return 0;
}
