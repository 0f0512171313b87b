// Checks both operating-system folders (posix, win32) make before they hand a
// request to the platform: the download's address and file, the opener the
// user configured. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/port/http.h"

namespace kivo::port {

// Whether text is an address the downloads fetch: "http://", "https://" or
// "ftp://", the scheme in any case, followed by at least one character.
// Every decision "is this a web address" goes through here.
bool is_web_address(std::string_view text);
// The same for http and https alone.
bool is_http_address(std::string_view text);

// Sets result.is_http; false (and the failure and reason in result) when the
// request names no http, https or ftp address or no target file.
bool check_http_request(const HttpRequest& request, HttpResult& result);

// The program and fixed arguments of KIVO_OPENER (separated by blanks);
// empty when it is not set.
std::vector<std::string> configured_opener();

}  // namespace kivo::port
