#include "ticker/content/json_feed.h"

#include <nlohmann/json.hpp>

#include "ticker/content/feed_passes.h"

namespace {

using nlohmann::json;

// The version marker is looked for in the head of the text; the version
// field itself is checked once the JSON is read.
constexpr size_t kMarkerWindow = 64 * 1024;
constexpr std::string_view kVersionPrefix = "https://jsonfeed.org/version/1";

// Nesting depth of the JSON text (brackets outside strings); stops counting
// past the limit.
int Depth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
      if (deepest > kJsonFeedDepthMax) return deepest;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

std::string Text(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The start of an item's text as its headline: tags gone, blanks folded,
// cut at a word where one ends in reach.
std::string HeadlineFromText(const std::string& text) {
  std::string plain = feed_passes::StripDescriptionTags(text.substr(0, kJsonHeadlineFromTextMax * 8));
  if (plain.size() <= kJsonHeadlineFromTextMax) return plain;
  feed_passes::CutUtf8(plain, kJsonHeadlineFromTextMax);
  const size_t blank = plain.rfind(' ');
  if (blank != std::string::npos && blank > kJsonHeadlineFromTextMax / 2) plain.resize(blank);
  return plain + "\xE2\x80\xA6";
}

}  // namespace

bool LooksLikeJsonFeed(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || text[start] != '{') return false;
  const std::string_view head = text.substr(0, kMarkerWindow);
  return head.find("jsonfeed.org/version/1") != std::string_view::npos ||
         head.find("jsonfeed.org\\/version\\/1") != std::string_view::npos;
}

bool JsonFeedToRss(std::string_view text, std::string& rss, std::string& error) {
  rss.clear();
  if (Depth(text) > kJsonFeedDepthMax) {
    error = "nested deeper than " + std::to_string(kJsonFeedDepthMax) + " levels";
    return false;
  }
  const json feed = json::parse(text.begin(), text.end(), nullptr, false);
  if (feed.is_discarded()) {
    error = "broken JSON";
    return false;
  }
  if (!feed.is_object() || Text(feed, "version").rfind(kVersionPrefix, 0) != 0) {
    error = "no JSON Feed version";
    return false;
  }
  rss = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>";
  if (const std::string title = Text(feed, "title"); !title.empty())
    rss += "<title>" + XmlEscaped(title) + "</title>";
  rss += "\n";
  const auto items = feed.find("items");
  if (items == feed.end() || !items->is_array()) return true;  // a feed without items
  for (const json& item : *items) {
    if (!item.is_object()) continue;
    std::string description;
    for (const char* key : {"content_html", "content_text", "summary"}) {
      description = Text(item, key);
      if (!description.empty()) break;
    }
    std::string title = Text(item, "title");
    if (title.empty()) {
      // The headline is the start of the item's text, which then is not
      // repeated after it.
      std::string text = Text(item, "content_text");
      if (text.empty()) text = Text(item, "summary");
      if (text.empty()) text = description;
      title = HeadlineFromText(text);
      description.clear();
    }
    if (title.empty()) continue;
    std::string link = Text(item, "url");
    if (link.empty()) link = Text(item, "external_url");
    rss += "<item><title>" + XmlEscaped(title) + "</title>";
    if (!link.empty()) rss += "<link>" + XmlEscaped(link) + "</link>";
    if (const std::string id = Text(item, "id"); !id.empty())
      rss += "<guid isPermaLink=\"false\">" + XmlEscaped(id) + "</guid>";
    if (!description.empty()) rss += "<description>" + XmlEscaped(description) + "</description>";
    // The item's picture travels as an RSS item's picture does, as its
    // enclosure; the banner stands in for a missing main image.
    std::string image = Text(item, "image");
    if (image.empty()) image = Text(item, "banner_image");
    if (!image.empty()) rss += "<enclosure url=\"" + XmlEscaped(image) + "\" type=\"image/*\"/>";
    rss += "</item>\n";
  }
  rss += "</channel></rss>\n";
  return true;
}
