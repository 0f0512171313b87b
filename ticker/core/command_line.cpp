#include "ticker/core/command_line.h"

#include <cctype>
#include <cstdlib>

#include "toolkit/core/runtime/runtime.h"

namespace {

std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A value given as "-AppDir=\"/a b\"" through a shell keeps its quotes.
std::string Unquoted(const std::string& value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

// A feed address in the feed scheme ("feed://host/x", "feed:http://...")
// handed over by the desktop becomes the same address in the web scheme.
std::string FeedToHttp(const std::string& argument) {
  if (argument.size() < 4) return argument;
  return "http" + argument.substr(4);
}

}  // namespace

bool IsFeedHandOver(const std::string& argument) {
  const std::string text = Trimmed(argument);
  return !text.empty() && (text[0] == 'f' || text[0] == 'F') && Lower(text).find("feed:") != std::string::npos;
}

TickerOptions ParseTickerOptions(const std::vector<std::string>& arguments) {
  TickerOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string argument = Trimmed(arguments[i]);
    if (i == 0 && IsFeedHandOver(argument)) {
      options.feedHandOver = FeedToHttp(argument);
      continue;
    }
    if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '+')) continue;
    const size_t equals = argument.find('=');
    const std::string name = Lower(argument.substr(1, equals == std::string::npos ? std::string::npos : equals - 1));
    const std::string value = equals == std::string::npos ? std::string() : Unquoted(argument.substr(equals + 1));
    const bool minus = argument[0] == '-';
    if (name == "autostart" && equals == std::string::npos) {
      options.autostart = true;
    } else if (!minus) {
      continue;
    } else if (equals == std::string::npos) {
      if (name == "slave" || name == "readonly") options.slave = true;
      else if (name == "2ndinstance") options.secondInstance = true;
      else if (name == "localdir") options.localDir = true;
      else if (name == "pause") options.busMethod = "Pause";
      else if (name == "resume") options.busMethod = "Resume";
      else if (name == "togglepause") options.busMethod = "TogglePause";
      else if (name == "next") options.busMethod = "Next";
      else if (name == "reload") options.busMethod = "Reload";
    } else if (name == "appdir") {
      options.hasAppDir = true;
      options.appDir = value;
    } else if (name == "fontdir") {
      options.hasFontDir = true;
      options.fontDir = value;
    } else if (name == "settings") {
      options.settingsName = value;
      if (!value.empty() && Lower(value).find(".dbf") == std::string::npos) options.settingsName += ".dbf";
    } else if (name == "message") {
      options.busMethod = "ShowMessage";
      options.busMessage = value;
    } else if (name == "convert") {
      options.convertSource = value;
    } else if (name == "importopml") {
      options.importOpml = value;
    } else if (name == "exportopml") {
      options.exportOpml = value;
    } else if (name == "snapshot") {
      options.snapshotFile = value;
    } else if (name == "snapshotafter") {
      char* end = nullptr;
      double seconds = std::strtod(value.c_str(), &end);
      if (end != value.c_str() && seconds >= 0 && seconds <= 3600) options.snapshotAfter = seconds;
    }
  }
  return options;
}

std::vector<std::string> TickerArguments() {
  std::vector<std::string> arguments;
  char** argv = kvargv();
  for (int i = 1; argv && i < kvargc() && argv[i]; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

const TickerOptions& TickerCommandLine() {
  // Parsed again only when the toolkit's argument vector changed (a test
  // that runs several programs' entries in one process).
  static std::vector<std::string> parsedArguments;
  static TickerOptions options;
  static bool parsed = false;
  std::vector<std::string> arguments = TickerArguments();
  if (!parsed || arguments != parsedArguments) {
    options = ParseTickerOptions(arguments);
    parsedArguments = std::move(arguments);
    parsed = true;
  }
  return options;
}
