#include "ticker/app/bus_control.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "ticker/control/download_cycle.h"
#include "ticker/content/feed_list.h"
#include "ticker/content/text_assembly.h"
#include "ticker/core/ticker_text.h"
#include "ticker/app/bus_message.h"
#include "ticker/core/command_line.h"
#include "ticker/control/desktop_placement.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/control/shutdown.h"
#include "ticker/core/state.h"
#include "ticker/core/code_table.h"
#include "ticker/app/pointer_handling.h"
#include "ticker/settings/settings_window.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/session_bus.h"

namespace {

using kivo::port::BusMethod;
using kivo::port::BusObject;
using kivo::port::BusProperty;
using kivo::port::BusReply;
using kivo::port::BusValue;

// Messages waiting for the line; more than this many and the oldest goes.
constexpr size_t kWaitingMessagesMax = 8;
constexpr int kHeadlineMax = 300;

enum class Request { Pause, Resume, Toggle, Next, Reload, OpenSettings, Quit };

struct BusControlRecord {
  std::unique_ptr<kivo::port::BusObjectHandle> object;
  bool connected = false;  // a connection was made (a later loss is logged once)
  std::deque<Request> requests;
  std::deque<std::string> messages;
  // The values last announced, to send PropertiesChanged only on a change.
  bool paused = false;
  std::string source;
  std::string headline;
};
BusControlRecord BusControl;

std::string ShownSourceName() {
  if (!TextAssembly.shownSource.empty()) return TextAssembly.shownSource;
  return ContentCycle.currentSource;
}

BusReply Note(Request request) {
  // At most a few requests wait: a key held down repeats faster than the
  // main loop needs to act on it.
  if (BusControl.requests.size() < 32) BusControl.requests.push_back(request);
  kvwake();
  return {};
}

BusReply NoteMessage(const std::vector<BusValue>& arguments) {
  if (arguments.empty()) return {{}, "org.freedesktop.DBus.Error.InvalidArgs", "a text is needed"};
  const std::string line = PlainMessageLine(arguments[0].text);
  if (BusControl.messages.size() >= kWaitingMessagesMax) BusControl.messages.pop_front();
  BusControl.messages.push_back(line);
  kvwake();
  return {};
}

BusObject ControlObject() {
  BusObject o;
  o.path = kBusPath;
  o.interface_name = kBusInterface;
  auto method = [&o](const char* name, Request request) {
    o.methods.push_back({name, "", "", [request](const std::vector<BusValue>&) { return Note(request); }});
  };
  method("Pause", Request::Pause);
  method("Resume", Request::Resume);
  method("TogglePause", Request::Toggle);
  method("Next", Request::Next);
  method("Reload", Request::Reload);
  method("OpenSettings", Request::OpenSettings);
  method("Quit", Request::Quit);
  o.methods.push_back({"ShowMessage", "s", "", NoteMessage});
  o.properties.push_back({"Paused", "b", [] { return BusValue::Flag(TickerState.main.heldByCommand); }});
  o.properties.push_back({"Source", "s", [] { return BusValue::Text(ShownSourceName()); }});
  o.properties.push_back({"Headline", "s", [] { return BusValue::Text(HeadlineAtLeftEdge()); }});
  return o;
}

void Hold(bool held) {
  if (TickerState.main.heldByCommand == held) return;
  TickerState.main.heldByCommand = held;
  SetScrollPause(held ? kHeldPauseMs : 0);
  LogLine(held ? "held by command" : "let go by command");
}

// The next source now: a text that waits is taken at once, else the text
// of the running cycle is shown as soon as it is there.
void ShowNextSource() {
  if (TickerState.line.newTextReady) {
    TickerState.handOver.reloadRequest = true;
  } else {
    TickerState.main.reloadAtOnce = true;
    if (!TickerState.main.downloadPending && !TickerState.main.downloadRequest) TickerState.main.downloadRequest = true;
  }
}

// The source shown, read again: the rotation steps back to it and a new
// cycle starts; its text is shown as soon as it is there.
void ReloadShownSource() {
  if (TickerSettings.messageMode == kModeFeeds && TextAssembly.shownPosition > 0)
    FeedList.feedIndex = TextAssembly.shownPosition - 1;
  // A read asked for: the kept copy's freshness does not hold it back (a
  // server's Retry-After still does).
  ContentCycle.userAsked = true;
  RestartContentCycle();
  TickerState.main.reloadAtOnce = true;
  TickerState.main.downloadRequest = true;
}

void Carry(Request request) {
  switch (request) {
    case Request::Pause: Hold(true); break;
    case Request::Resume: Hold(false); break;
    case Request::Toggle: Hold(!TickerState.main.heldByCommand); break;
    case Request::Next: ShowNextSource(); break;
    case Request::Reload: ReloadShownSource(); break;
    case Request::OpenSettings:
      RestoreFromTray();
      openSettingsWindow(true);  // through the password lock
      break;
    case Request::Quit:
      LogLine("quit by command");
      QuitTicker(false);
  }
}

void ShowWaitingMessage() {
  if (BusControl.messages.empty() || TickerState.handOver.reloadRequest || TextAssembly.oneOffLine) return;
  TextAssembly.oneOffLine = BusControl.messages.front();
  BusControl.messages.pop_front();
  TickerState.handOver.reloadRequest = true;
  kvwake();
}

void AnnounceChanges(bool fifth) {
  if (!BusControl.object) return;
  std::vector<std::string> changed;
  if (BusControl.paused != TickerState.main.heldByCommand) {
    BusControl.paused = TickerState.main.heldByCommand;
    changed.push_back("Paused");
  }
  if (fifth) {
    std::string source = ShownSourceName();
    if (source != BusControl.source) {
      BusControl.source = std::move(source);
      changed.push_back("Source");
    }
    std::string headline = HeadlineAtLeftEdge();
    if (headline != BusControl.headline) {
      BusControl.headline = std::move(headline);
      changed.push_back("Headline");
    }
  }
  if (!changed.empty()) BusControl.object->properties_changed(changed);
}

// The characters a text code stands for (a shaped run: all of them); none
// for codes that draw no character of their own (clock digits, pictures,
// key markers).
std::u32string CharactersOf(uint16_t stored) {
  // Codes beyond 65280 stand for the character (code - 65280).
  const uint32_t code = stored > 65280 ? stored - 65280u : stored;
  if (code >= 32 && code < 128) return std::u32string(1, char32_t(code));
  if (code >= 128 && code < 256) return std::u32string(1, char32_t(UnicodeOfCode(int(code))));
  if (IsWideCode(int(code))) {
    const std::u32string& run = RunOfCode(int(code));
    if (!run.empty()) return run;
    const uint32_t c = UnicodeOfCode(int(code));
    return c ? std::u32string(1, char32_t(c)) : std::u32string();
  }
  return {};
}

}  // namespace

std::string HeadlineAtLeftEdge() {
  const int at = PositionAtLinePixel(0);
  if (at < 0 || size_t(at) >= TickerText.codes.size()) return {};
  const auto& codes = TickerText.codes;
  const auto& links = TickerText.link;
  const uint16_t link = links[size_t(at)];
  size_t begin = size_t(at), end = size_t(at);
  if (link != 0) {
    while (begin > 0 && links[begin - 1] == link) --begin;
  }
  std::string out;
  int count = 0;
  for (end = begin; end < codes.size() && codes[end] != kCodeEnd && count < kHeadlineMax; ++end) {
    if (link != 0 && links[end] != link) break;
    if (link == 0 && links[end] != 0) break;
    const std::u32string characters = CharactersOf(codes[end]);
    if (characters.empty()) continue;
    for (char32_t c : characters) kivo::core::append_utf8(out, c);
    ++count;
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

void StartBusControl() {
  auto& bus = kvsession_bus();
  std::string reason;
  if (!bus.connect(&reason)) {
    LogLine("session bus: %s", reason.c_str());
    return;
  }
  BusControl.connected = true;
  BusControl.object = bus.serve(ControlObject());
  const char* name = TickerState.main.secondInstance ? kBusNameSecondLine : kBusName;
  switch (bus.request_name(name)) {
    case kivo::port::BusNameResult::Owned:
      LogLine("session bus: %s", name);
      break;
    case kivo::port::BusNameResult::Taken:
      LogLine("session bus: %s is taken by a ticker on another folder, running without it", name);
      break;
    case kivo::port::BusNameResult::Unavailable:
      LogLine("session bus: could not ask for %s", name);
      break;
  }
}

void ServeBusRequests(bool fifth) {
  if (!BusControl.connected) return;
  if (!kvsession_bus().connected()) {
    LogLine("session bus: the connection ended, running on without it");
    BusControl.connected = false;
    BusControl.object.reset();
    BusControl.requests.clear();
    BusControl.messages.clear();
    return;
  }
  while (!BusControl.requests.empty()) {
    const Request request = BusControl.requests.front();
    BusControl.requests.pop_front();
    Carry(request);
  }
  // A held line stays held: the long pause is renewed before it runs out.
  if (TickerState.main.heldByCommand && TickerState.handOver.pauseCountdown < kHeldPauseMs / 2) SetScrollPause(kHeldPauseMs);
  if (TickerState.line.textShown) ShowWaitingMessage();
  AnnounceChanges(fifth);
}

bool RunBusSwitches(int& exitCode) {
  const TickerOptions& options = TickerCommandLine();
  if (options.busMethod.empty()) return false;
  auto& bus = kvsession_bus();
  const char* name = options.secondInstance ? kBusNameSecondLine : kBusName;
  std::vector<BusValue> arguments;
  if (options.busMethod == "ShowMessage") arguments.push_back(BusValue::Text(options.busMessage));
  std::string reason;
  if (!bus.connect(&reason)) {
    std::fprintf(stderr, "vabrel: no running ticker answers (%s)\n", reason.c_str());
    exitCode = 1;
    return true;
  }
  const BusReply reply =
      bus.call(name, kBusPath, kBusInterface, options.busMethod, arguments, kBusCommandTimeoutMs);
  if (!reply.error.empty()) {
    std::fprintf(stderr, "vabrel: no running ticker answers on %s (%s)\n", name, reply.error_text.c_str());
    exitCode = 1;
    return true;
  }
  exitCode = 0;
  return true;
}
