#include "ticker/content/feed_namespaces.h"

#include <cctype>
#include <vector>

namespace {

// The namespaces of the feed formats (RSS 0.90, 1.0, 2.0 as some write it,
// Atom 0.3 and 1.0) and of Dublin Core.
constexpr std::string_view kFeedNamespaces[] = {
    "http://my.netscape.com/rdf/simple/0.9/", "http://purl.org/rss/1.0/", "http://backend.userland.com/rss2",
    "http://blogs.law.harvard.edu/tech/rss",  "http://www.w3.org/2005/Atom", "http://purl.org/atom/ns#",
};
constexpr std::string_view kDublinCore = "http://purl.org/dc/elements/1.1/";

bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

struct Binding {
  std::string prefix;  // without the colon
  bool dublinCore = false;
};

// Every xmlns:PREFIX="URI" whose URI is one of the namespaces above.
std::vector<Binding> Bindings(std::string_view document) {
  std::vector<Binding> out;
  size_t seen = 0;
  for (size_t at = document.find("xmlns:"); at != std::string_view::npos && seen < kNamespaceBindingsMax;
       at = document.find("xmlns:", at + 6), ++seen) {
    size_t end = at + 6;
    while (end < document.size() && NameChar(document[end])) ++end;
    const std::string prefix(document.substr(at + 6, end - at - 6));
    size_t i = end;
    while (i < document.size() && (document[i] == ' ' || document[i] == '=')) ++i;
    if (prefix.empty() || i >= document.size() || (document[i] != '"' && document[i] != '\'')) continue;
    const size_t close = document.find(document[i], i + 1);
    if (close == std::string_view::npos) break;
    const std::string_view uri = document.substr(i + 1, close - i - 1);
    bool feed = false;
    for (std::string_view ns : kFeedNamespaces) feed = feed || uri == ns;
    if (feed)
      out.push_back({prefix, false});
    else if (uri == kDublinCore && prefix != "dc")
      out.push_back({prefix, true});
  }
  return out;
}

}  // namespace

std::string UnprefixFeedElements(std::string_view document) {
  const std::vector<Binding> bindings = Bindings(document);
  if (bindings.empty()) return std::string(document);
  std::string out;
  out.reserve(document.size());
  for (size_t i = 0; i < document.size(); ++i) {
    const char c = document[i];
    out += c;
    if (c != '<') continue;
    size_t name = i + 1;
    if (name < document.size() && document[name] == '/') out += document[name++];
    for (const Binding& b : bindings) {
      if (document.compare(name, b.prefix.size(), b.prefix) != 0 || name + b.prefix.size() >= document.size() ||
          document[name + b.prefix.size()] != ':')
        continue;
      if (b.dublinCore) out += "dc:";
      name += b.prefix.size() + 1;
      break;
    }
    i = name - 1;
  }
  return out;
}
