// Opening the address of a clicked message. Addresses come from feeds and
// are untrusted: only web addresses (http, https, ftp), mail addresses
// ("mailto:") and, for texts the user typed or a local file the user chose,
// existing local files reach the desktop's opener, as one
// argument that can never be read as an option. Main thread only.
#pragma once

#include <string>

// Longest address handed to the opener.
constexpr size_t kLinkAddressMax = 4096;

// What the opener gets for an address: the web or mail address ("www."
// gets "http://"), the absolute path of an existing local file (relative paths
// are taken from AppData; only with localSource), or "" when the address
// must not be opened.
std::string LinkTarget(const std::string& address, bool localSource);

// Opens link `number` with the desktop's opener and logs "open [%d] %s";
// an address that must not be opened is logged and ignored. True when the
// opener was started.
bool OpenLink(int number, const std::string& address, bool localSource);
