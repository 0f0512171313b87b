// Addresses may carry a user name and password ("https://anna:secret@host/").
// Such a password never leaves the program: the log, the status line,
// exports and printed reports show "https://anna:***@host/". Any thread.
#pragma once

#include <string>
#include <string_view>

// The text with the password of every address in it replaced by "***"
// (a user name without a password stays).
std::string MaskCredentials(std::string_view text);

// Whether an address carries a user name (and perhaps a password).
bool HasCredentials(std::string_view address);
