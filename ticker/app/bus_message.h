// Text from outside the ticker (the bus's ShowMessage) as one plain line of
// "currenttext": bounded, control characters as blanks, and nothing in it
// that the text assembly would read as markup (no tags, so no key markers,
// links or pictures). Any thread.
#pragma once

#include <string>
#include <string_view>

// At most this many bytes of the text are kept (cut at a character).
constexpr size_t kBusMessageMax = 1000;

// The UTF-8 text as a plain line, still in UTF-8: "<" becomes the
// single angle quotation mark, which the assembly never reads as markup.
std::string PlainMessageLine(std::string_view utf8);
