// Feed discovery: a web page (a site's address pasted instead of its
// feed's) names its feeds in its head, as
// <link rel="alternate" type="application/rss+xml" href="...">. The fetcher
// follows such a link once; the feed list then keeps the feed's address.
// Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Only this much of a page is searched for its feed links.
constexpr size_t kDiscoveryWindow = 256 * 1024;

// Whether a text looks like an HTML page (and not like a feed).
bool LooksLikeHtmlPage(std::string_view text);

// The feed a page names: RSS before Atom before JSON Feed, the first of
// each kind; its address made absolute against the page's. Nothing when
// the page names none, or only itself.
std::optional<std::string> DiscoverFeed(std::string_view page, const std::string& pageAddress);

// An address as seen from a page: absolute ("https://..."), scheme-relative
// ("//host/x"), host-relative ("/x") or relative to the page's folder
// ("x", "../x", "?q"). Empty when the reference is of another scheme than
// http, https and ftp, or the page's own address is no web address.
std::string ResolveAddress(std::string_view reference, const std::string& base);
