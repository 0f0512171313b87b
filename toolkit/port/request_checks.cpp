#include "toolkit/port/request_checks.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace kivo::port {
namespace {

bool starts_with_nocase(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool check_http_request(const HttpRequest& request, HttpResult& result) {
  const std::string& url = request.url;
  result.is_http = starts_with_nocase(url, "http://") || starts_with_nocase(url, "https://");
  if (!result.is_http && !starts_with_nocase(url, "ftp://")) {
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
