// Answers that refuse the ticker rather than fail: a server that wants a
// user name and password (401), a site that turns automatic readers away
// with a bot challenge (403 with "cf-mitigated: challenge" or a page titled
// "Just a moment..."). Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text for the status line and the log (language 1: German), empty
// when the answer is no such refusal.
std::string RefusalText(long status, const std::vector<std::string>& headers, std::string_view body, int language);
