// Namespace prefixes of feed elements: only prefixes bound to a feed
// format's namespace go; Dublin Core's prefix becomes "dc:".
#include <gtest/gtest.h>

#include "ticker/content/feed_namespaces.h"

namespace {

TEST(FeedNamespaces, OnlyPrefixesOfFeedNamespacesGo) {
  const struct {
    const char* document;
    const char* unprefixed;
  } cases[] = {
      {R"(<a:feed xmlns:a="http://www.w3.org/2005/Atom"><a:entry><a:title/></a:entry></a:feed>)",
       R"(<feed xmlns:a="http://www.w3.org/2005/Atom"><entry><title/></entry></feed>)"},
      {R"(<r:rss xmlns:r='http://purl.org/rss/1.0/' xmlns:d="http://purl.org/dc/elements/1.1/"><d:title>T</d:title></r:rss>)",
       R"(<rss xmlns:r='http://purl.org/rss/1.0/' xmlns:d="http://purl.org/dc/elements/1.1/"><dc:title>T</dc:title></rss>)"},
      {R"(<x:rss xmlns:x="http://example.org/other"><x:item/></x:rss>)",
       R"(<x:rss xmlns:x="http://example.org/other"><x:item/></x:rss>)"},
      {R"(<ab:item xmlns:a="http://purl.org/rss/1.0/"><a:item>)", R"(<ab:item xmlns:a="http://purl.org/rss/1.0/"><item>)"},
      {R"(<rss><item>no bindings</item></rss>)", R"(<rss><item>no bindings</item></rss>)"},
      {R"(xmlns:a="http://purl.org/rss/1.0/" <a:)", R"(xmlns:a="http://purl.org/rss/1.0/" <)"},
      {R"(xmlns:a="unclosed <a:item>)", R"(xmlns:a="unclosed <a:item>)"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnprefixFeedElements(c.document), c.unprefixed) << c.document;
}

}  // namespace
