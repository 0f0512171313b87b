// Feeds that name their elements with a namespace prefix ("<r:rss>",
// "<rss:item>", "<atom:entry>"): every prefix bound to an RSS 0.9x/1.0/2.0
// or Atom namespace is removed from the element names, so that the feed
// passes read them like unprefixed ones; a prefix bound to Dublin Core
// becomes "dc:" (whose title stands in for a missing one). Other
// prefixes and documents without such bindings stay as they are. Pure
// function; any thread.
#pragma once

#include <string>
#include <string_view>

// At most this many namespace bindings are looked at.
constexpr size_t kNamespaceBindingsMax = 64;

std::string UnprefixFeedElements(std::string_view document);
