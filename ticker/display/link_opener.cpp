#include "ticker/display/link_opener.h"

#include <filesystem>
#include <system_error>

#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "toolkit/core/services/services.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/shell.h"

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return text.size() > i;  // something after the prefix
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string LinkTarget(const std::string& address, bool localSource) {
  const std::string a = Trimmed(address);
  if (a.empty() || a.size() > kLinkAddressMax) return "";
  for (unsigned char c : a)
    if (c < 0x20 || c == 0x7F) return "";
  if (kvis_web_address(a)) return a;
  if (StartsWithNoCase(a, "www.")) return "http://" + a;
  // A mail address goes to the desktop's mail program through the opener,
  // as one argument like every other address.
  if (StartsWithNoCase(a, "mailto:")) return a;
  if (!localSource) return "";
  std::string path = StartsWithNoCase(a, "file://") ? a.substr(7) : a;
  // Anything else with a scheme is not a file of ours.
  const size_t colon = path.find(':'), slash = path.find('/');
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return "";
  if (path.empty()) return "";
  if (path[0] != '/') path = InAppData(path);
  if (path[0] != '/' || !IsRegularFile(path)) return "";
  return path;
}

bool OpenLink(int number, const std::string& address, bool localSource) {
  const std::string target = LinkTarget(address, localSource);
  if (target.empty()) {
    LogLine("link [%d] not opened: not a web address or a local file", number);
    return false;
  }
  LogLine("open [%d] %s", number, target.c_str());
  return kivo::port::backend().shell().open(target);
}
