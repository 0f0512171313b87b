// JSON Feed (versions 1.0 and 1.1): recognised by its content (the
// "version" naming https://jsonfeed.org/version/1...) and turned into the
// RSS the feed passes read, so that a JSON Feed gets the same entities,
// limits, links and show-only-once as any other feed. The JSON is read with
// nlohmann-json, bounded in size (the conversion's input limit) and depth.
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

// Deeper nesting than this is refused before the text is parsed.
constexpr int kJsonFeedDepthMax = 64;
// A headline taken from an item's text is cut after this many bytes.
constexpr size_t kJsonHeadlineFromTextMax = 120;

// Whether the text (its beginning is enough) presents itself as a JSON Feed.
bool LooksLikeJsonFeed(std::string_view text);

// The feed as an RSS 2.0 document: the feed's title; per item its title
// (else the start of its text, then shown alone), its url (else external_url), content_html,
// content_text or summary as the description and its image (else its
// banner_image) as the item's enclosure, as an RSS item carries its
// picture. False, with a
// one-line reason, when the text is no readable JSON Feed.
bool JsonFeedToRss(std::string_view text, std::string& rss, std::string& error);
