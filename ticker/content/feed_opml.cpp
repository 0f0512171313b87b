#include "ticker/content/feed_opml.h"

#include <cstdio>
#include <ctime>
#include <set>

#include "ticker/content/feed_passes.h"
#include "ticker/core/credentials_mask.h"
#include "toolkit/core/text/text.h"
#include "toolkit/core/environment/environment.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::string Attribute(std::string_view tag, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    bool found = false;
    std::string value = feed_passes::TagAttribute(tag, name, found);
    if (found) return feed_passes::FoldBlanks(feed_passes::DecodeEntities(value, false, false));
  }
  return {};
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Bytes outside printable ASCII (and blanks) as percent escapes.
std::string PercentEncoded(std::string_view text, bool keepNonAscii) {
  std::string out;
  for (unsigned char c : text) {
    if (c <= ' ' || c == 0x7F || (c >= 0x80 && !keepNonAscii) || c == '%') {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    } else {
      out += char(c);
    }
  }
  return out;
}

// The list's source for an OPML address, empty when it is not one the
// list takes.
std::string SourceOf(const std::string& address) {
  if (StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://"))
    return PercentEncoded(address, false);
  if (StartsWithNoCase(address, "file://")) {
    std::string_view rest = std::string_view(address).substr(7);
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest[0] != '/') return {};
    std::string path = PercentDecoded(rest);
    if (path.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return {};
    return path;
  }
  return {};
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 32) out += c;
    }
  }
  return out;
}

std::string Utf8(const std::string& cp1252) {
  if (kivo::core::is_utf8_with_high_characters(cp1252)) return cp1252;
  std::string out;
  for (unsigned char c : cp1252) kivo::core::append_utf8(out, kivo::core::cp1252_to_unicode(c));
  return out;
}

}  // namespace

std::vector<FeedEntry> ParseOpml(std::string_view document, int& ignored) {
  std::vector<FeedEntry> entries;
  ignored = 0;
  size_t outlines = 0;
  for (size_t at = document.find("<outline"); at != std::string_view::npos && outlines < kOpmlOutlinesMax;
       at = document.find("<outline", at + 8)) {
    const size_t end = document.find('>', at);
    if (end == std::string_view::npos) break;
    ++outlines;
    std::string_view tag = document.substr(at + 8, end - at - 8);
    const std::string address = Attribute(tag, {"xmlUrl", "xmlurl", "xmlURL", "url"});
    if (address.empty()) continue;  // a folder of outlines
    const std::string source = SourceOf(address);
    if (source.empty()) {
      ++ignored;
      continue;
    }
    std::string title = Attribute(tag, {"title", "text"});
    title = kivo::core::utf8_to_cp1252(title, '_');
    for (char& c : title)
      if (c == '[' || c == ']') c = '_';
    if (title.size() > kSourceTitleMax) title.resize(kSourceTitleMax);
    entries.push_back({title.empty() || title == source ? source : source + " [" + title + "]", true});
  }
  return entries;
}

std::string FormatOpml(const std::vector<FeedEntry>& entries) {
  char date[64] = "";
  const std::time_t now = std::time(nullptr);
  if (const std::tm* utc = std::gmtime(&now)) std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", utc);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<opml version=\"2.0\">\n"
      "  <head>\n"
      "    <title>Vabrel feeds</title>\n"
      "    <dateCreated>" +
      std::string(date) +
      "</dateCreated>\n"
      "  </head>\n"
      "  <body>\n";
  for (const FeedEntry& e : entries) {
    const std::string source = FeedSource(e.text);
    if (source.empty()) continue;
    std::string title = FeedTitle(e.text);
    if (title.empty()) title = SourceTitleOf(source);
    if (title.empty()) title = source;
    // An export is shared: a password in an address stays at home.
    title = MaskCredentials(title);
    const bool local = source.find("://") == std::string::npos;
    const std::string address = local ? "file://" + PercentEncoded(source, false) : MaskCredentials(source);
    out += "    <outline type=\"rss\" text=\"" + XmlEscaped(Utf8(title)) + "\" title=\"" + XmlEscaped(Utf8(title)) +
           "\" xmlUrl=\"" + XmlEscaped(Utf8(address)) + "\"/>\n";
  }
  out += "  </body>\n</opml>\n";
  return out;
}

OpmlImportResult ImportOpml(const std::string& file) {
  OpmlImportResult result;
  const long long size = kvfile_size(file.c_str());
  if (size < 0) {
    result.error = "cannot read " + file;
    return result;
  }
  if (size_t(size) > kOpmlFileMax) {
    result.error = file + " is larger than " + std::to_string(kOpmlFileMax) + " bytes";
    return result;
  }
  std::string document;
  if (!kvfile_read(document, file.c_str())) {
    result.error = "cannot read " + file;
    return result;
  }
  if (document.find("<opml") == std::string::npos) {
    result.error = file + " is no OPML file";
    return result;
  }
  std::vector<FeedEntry> list = LoadFeedList();
  std::set<std::string> known;
  for (const FeedEntry& e : list) known.insert(FeedSource(e.text));
  for (FeedEntry& e : ParseOpml(document, result.ignored)) {
    if (!known.insert(FeedSource(e.text)).second) {
      ++result.ignored;
      continue;
    }
    list.push_back(e);
    result.sources.push_back(FeedSource(e.text));
    ++result.added;
  }
  if (!SaveFeedList(list)) {
    result.error = std::string("cannot write ") + kFeedListFile;
    return result;
  }
  result.ok = true;
  return result;
}

bool ExportOpml(const std::string& file, std::string& error) {
  if (!kvfile_writetext(FormatOpml(LoadFeedList()), file.c_str())) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}
