#include "toolkit/port/request_checks.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace kivo::port {
namespace {

// The prefix (lower case) in any case, with something after it.
bool starts_with_nocase(std::string_view text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (text.size() <= n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool is_http_address(std::string_view text) {
  return starts_with_nocase(text, "http://") || starts_with_nocase(text, "https://");
}

bool is_web_address(std::string_view text) { return is_http_address(text) || starts_with_nocase(text, "ftp://"); }

bool check_http_request(const HttpRequest& request, HttpResult& result) {
  const std::string& url = request.url;
  result.is_http = is_http_address(url);
  if (!is_web_address(url)) {
    result.failure = HttpFailure::BadUrl;
    result.error = "only http, https and ftp addresses are fetched";
    return false;
  }
  if (request.target_file.empty()) {
    result.failure = HttpFailure::FileWrite;
    result.error = "no file name";
    return false;
  }
  return true;
}

std::vector<std::string> configured_opener() {
  std::vector<std::string> words;
  const char* configured = std::getenv("KIVO_OPENER");
  const std::string text = configured ? configured : "";
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t begin = text.find_first_not_of(" \t", pos);
    if (begin == std::string::npos) break;
    size_t end = text.find_first_of(" \t", begin);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(begin, end - begin));
    pos = end;
  }
  return words;
}

}  // namespace kivo::port
