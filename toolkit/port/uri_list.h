// Dropped files arrive as a text/uri-list (XDND, the Wayland data device):
// the local file paths it names.
#pragma once

#include <string>
#include <vector>

namespace kivo::port {

// Local file paths of a text/uri-list, in list order: comment lines are
// skipped, file: URIs on this host are percent-decoded, others are dropped.
std::vector<std::string> files_from_uri_list(const std::string& text, const std::string& hostname);

}  // namespace kivo::port
