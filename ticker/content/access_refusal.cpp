#include "ticker/content/access_refusal.h"

#include <algorithm>
#include <cctype>

#include "toolkit/core/services/services.h"

namespace {

// A challenge page says so in its title, near its start.
constexpr size_t kChallengeWindow = 16 * 1024;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsBotChallenge(const std::vector<std::string>& headers, std::string_view body) {
  if (Lower(kvhttp_header(headers, "cf-mitigated")) == "challenge") return true;
  const std::string head = Lower(body.substr(0, kChallengeWindow));
  const size_t title = head.find("<title");
  if (title == std::string::npos) return false;
  const size_t begin = head.find('>', title);
  const size_t end = head.find("</title", title);
  if (begin == std::string::npos || end == std::string::npos || end < begin) return false;
  std::string text = head.substr(begin + 1, end - begin - 1);
  text.erase(0, text.find_first_not_of(" \t\r\n"));
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  return text == "just a moment..." || text == "just a moment&hellip;" || text == "just a moment\xE2\x80\xA6";
}

}  // namespace

std::string RefusalText(long status, const std::vector<std::string>& headers, std::string_view body, int language) {
  const bool german = language == 1;
  if (status == 401)
    return german ? "Der Server verlangt Benutzername und Passwort." : "The server asks for a user name and password.";
  if (status == 403 && IsBotChallenge(headers, body))
    return german ? "Die Seite weist automatische Leser ab." : "The site refuses automatic readers.";
  return {};
}
