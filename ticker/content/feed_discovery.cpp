#include "ticker/content/feed_discovery.h"

#include <array>
#include <cctype>

#include "ticker/content/feed_convert.h"
#include "ticker/content/feed_passes.h"
#include "ticker/content/image_loader.h"
#include "toolkit/core/services/services.h"

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The few entities an address in an attribute carries.
std::string AttributeText(std::string value) {
  const std::pair<const char*, const char*> entities[] = {{"&amp;", "&"}, {"&#38;", "&"}, {"&quot;", "\""}};
  for (const auto& [entity, character] : entities)
    for (size_t at = value.find(entity); at != std::string::npos; at = value.find(entity, at + 1))
      value.replace(at, std::char_traits<char>::length(entity), character);
  const size_t begin = value.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  return value.substr(begin, value.find_last_not_of(" \t\r\n") - begin + 1);
}

// The path of an address with "." and ".." segments resolved.
std::string CleanPath(const std::string& path) {
  std::string out;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start + 1);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);  // "/name"
    if (segment == "/." || segment == "/..") {
      if (segment == "/.." && !out.empty()) out.erase(out.rfind('/'));
      if (end == path.size()) out += '/';
    } else {
      out += segment;
    }
    start = end;
  }
  return out.empty() ? "/" : out;
}

// The address without its fragment, for comparing a link with its page.
std::string WithoutFragment(const std::string& address) { return address.substr(0, address.find('#')); }

}  // namespace

std::string ResolveAddress(std::string_view reference, const std::string& base) {
  const std::string ref = AttributeText(std::string(reference));
  if (kvis_web_address(ref)) return ref;
  if (!kvis_web_address(base) || ref.empty()) return {};
  const size_t schemeEnd = base.find("://");
  const size_t authorityEnd = std::min(base.find_first_of("/?#", schemeEnd + 3), base.size());
  const std::string origin = base.substr(0, authorityEnd);
  if (ref.rfind("//", 0) == 0) return base.substr(0, schemeEnd + 1) + ref;
  // Another scheme ("javascript:", "mailto:") before any path character.
  const size_t colon = ref.find(':');
  if (colon != std::string::npos && colon < ref.find_first_of("/?#")) return {};
  const size_t queryAt = std::min(base.find_first_of("?#", authorityEnd), base.size());
  const std::string basePath = authorityEnd < queryAt ? base.substr(authorityEnd, queryAt - authorityEnd) : "/";
  if (ref[0] == '#') return WithoutFragment(base) + ref;
  if (ref[0] == '?') return origin + basePath + ref;
  const size_t refQuery = std::min(ref.find_first_of("?#"), ref.size());
  const std::string refPath = ref.substr(0, refQuery), rest = ref.substr(refQuery);
  if (ref[0] == '/') return origin + CleanPath(refPath) + rest;
  const std::string folder = basePath.substr(0, basePath.rfind('/') + 1);
  return origin + CleanPath(folder + refPath) + rest;
}

bool LooksLikeHtmlPage(std::string_view text) {
  const std::string head = Lower(text.substr(0, 4096));
  if (LooksLikeFeed(text)) return false;
  return head.find("<html") != std::string::npos || head.find("<!doctype html") != std::string::npos ||
         head.find("<head") != std::string::npos;
}

std::optional<std::string> DiscoverFeed(std::string_view page, const std::string& pageAddress) {
  static constexpr std::array<std::string_view, 3> kTypes = {"application/rss+xml", "application/atom+xml",
                                                              "application/feed+json"};
  std::array<std::string, kTypes.size()> found;
  const std::string text = Lower(page.substr(0, kDiscoveryWindow));
  const size_t headEnd = std::min(text.find("</head"), text.find("<body"));
  for (size_t at = text.find("<link"); at != std::string::npos && at < headEnd; at = text.find("<link", at + 5)) {
    const size_t gt = text.find('>', at);
    if (gt == std::string::npos) break;
    const std::string_view tag = std::string_view(text).substr(at + 5, gt - at - 5);
    bool has = false;
    const std::string rel = " " + feed_passes::TagAttribute(tag, "rel", has) + " ";
    if (rel.find(" alternate ") == std::string::npos) continue;
    const std::string type = AttributeText(feed_passes::TagAttribute(tag, "type", has));
    const std::string lowerHref = feed_passes::TagAttribute(tag, "href", has);
    if (!has) continue;
    // The address as the page writes it: the same bytes of the page itself.
    const size_t hrefAt = tag.find(lowerHref, tag.find("href"));
    const std::string href(page.substr(at + 5 + hrefAt, lowerHref.size()));
    for (size_t k = 0; k < kTypes.size(); ++k) {
      if (type != kTypes[k] || !found[k].empty()) continue;
      const std::string address = ResolveAddress(href, pageAddress);
      // A link back to the page itself would only fetch the page again.
      if (!address.empty() && WithoutFragment(address) != WithoutFragment(pageAddress)) found[k] = address;
    }
  }
  for (const std::string& address : found)
    if (!address.empty()) return address;
  return std::nullopt;
}
