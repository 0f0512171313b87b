#include "ticker/network/shared_feeds.h"

#include "ticker/core/cross_calls.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/network/network_folder.h"
#include "toolkit/core/environment/environment.h"

SharedFeedsRecord SharedFeeds;

namespace {

// The text after "feedcolor=": hexadecimal RRGGBB, or a word starting with
// "n" for the standard colour (as is anything unreadable).
int ReadFeedColour(std::string_view text) {
  if (!text.empty() && (text[0] == 'n' || text[0] == 'N')) return -1;
  int colour = 0, digits = 0;
  for (; digits < 6 && digits < int(text.size()); ++digits) {
    const char c = text[size_t(digits)];
    const int value = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (value < 0) break;
    colour = colour * 16 + value;
  }
  return digits > 0 ? colour : -1;
}

std::string_view LineAt(std::string_view text, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = text.find('\n', start);
    if (start == std::string_view::npos) return {};
    ++start;
  }
  const size_t end = text.find('\n', start);
  return text.substr(
      start, std::min(end == std::string_view::npos ? text.size() : end, start + kSharedLineMax) - start);
}

}  // namespace

long long SharedFeedVersion(std::string_view head) { return LeadingNumber(LineAt(head, 0)); }

SharedFeedFile ParseSharedFeedFile(std::string_view content) {
  SharedFeedFile file;
  file.version = SharedFeedVersion(content);
  file.updateFlag = LeadingNumber(LineAt(content, 1));
  const size_t end = content.find(kSharedFeedEnd);
  if (end == std::string_view::npos) return file;
  file.complete = true;
  const std::string_view text = content.substr(0, end);
  const size_t marker = text.find("<rss>");
  if (marker != std::string_view::npos) {
    file.hasFeedSection = true;
    const size_t lineEnd = text.find('\n', marker);
    if (lineEnd != std::string_view::npos) file.feedSection = text.substr(lineEnd + 1);
  }
  const size_t colour = text.find("feedcolor=");
  if (colour != std::string_view::npos) file.feedColour = ReadFeedColour(text.substr(colour + 10));
  return file;
}

std::string SharedFeedPath() {
  std::string folder = SharedFolderPath(TickerSettings.shareFolder);
  if (folder != "/") folder += '/';
  return folder + kSharedFeedFile;
}

void PollSharedFeeds() {
  const std::string path = SharedFeedPath();
  std::string text;
  if (!kvfile_read_regular(text, path.c_str(), kSharedFeedHeadBytes)) return;
  if (SharedFeedVersion(text) == SharedFeeds.lastVersion) return;
  if (!kvfile_read_regular(text, path.c_str(), kSharedFeedMaxBytes)) return;
  const SharedFeedFile file = ParseSharedFeedFile(text);
  SharedFeeds.lastVersion = file.version;
  LogLine("remote updated");
  if (!file.complete) {
    LogLine("file not ok!");
    SharedFeeds.lastVersion = -1;  // read it again at the next poll
    return;
  }
  if (file.hasFeedSection) kvfile_writetext(file.feedSection, InAppData(kSharedFeedCopy).c_str());
  SharedFeeds.feedColour = file.feedColour;
  if (file.updateFlag != 0) {
    LogLine("update at once!");
    // A line hidden in the notification area comes back as a click on its
    // icon brings it, but without the settings window such a click opens in
    // network mode: the window the user works in stays in front.
    if (TickerState.line.inTray && CrossCalls.showLineFromTray) CrossCalls.showLineFromTray();
    TickerState.handOver.textEnd = true;
  }
}
