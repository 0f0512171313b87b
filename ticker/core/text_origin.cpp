#include "ticker/core/text_origin.h"

#include <cctype>

#include "toolkit/core/services/services.h"

TextOrigin OriginOfSource(const std::string& source) {
  return kvis_web_address(source) ? TextOrigin::web : TextOrigin::localFile;
}

namespace {

// The prefix (lower case) in any case, with something after it.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return text.size() > i;
}

}  // namespace

bool IsMailLink(const std::string& address) { return StartsWithNoCase(address, "mailto:"); }

bool IsWebOrMailLink(const std::string& address) {
  const size_t start = address.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const std::string a = address.substr(start);
  return kvis_web_address(a) || StartsWithNoCase(a, "www.") || IsMailLink(a);
}

const char* OriginName(TextOrigin origin) {
  switch (origin) {
    case TextOrigin::typed:
      return "typed";
    case TextOrigin::localFile:
      return "local file";
    case TextOrigin::web:
      return "web";
    case TextOrigin::networkFolder:
      return "network folder";
    case TextOrigin::sharedFeed:
      return "shared feed";
    case TextOrigin::sessionBus:
      return "session bus";
  }
  return "web";
}
