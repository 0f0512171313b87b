// Checks both operating-system folders (posix, win32) make before they hand a
// request to the platform: the download's address and file, the opener the
// user configured. Any thread.
#pragma once

#include <string>
#include <vector>

#include "toolkit/port/http.h"

namespace kivo::port {

// Sets result.is_http; false (and the failure and reason in result) when the
// request names no http, https or ftp address or no target file.
bool check_http_request(const HttpRequest& request, HttpResult& result);

// The program and fixed arguments of KIVO_OPENER (separated by blanks);
// empty when it is not set.
std::vector<std::string> configured_opener();

}  // namespace kivo::port
