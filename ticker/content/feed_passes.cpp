#include "ticker/content/feed_passes.h"

#include <algorithm>
#include <cstring>

#include "ticker/content/entities.h"
#include "ticker/content/feed_convert.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/text/text.h"

namespace feed_passes {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
  return text.size() - std::min(at, text.size()) >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
  if (text.size() - std::min(at, text.size()) < prefix.size()) return false;
  for (size_t k = 0; k < prefix.size(); ++k)
    if (Lower(text[at + k]) != Lower(prefix[k])) return false;
  return true;
}

// The tag (given with its "<", e.g. "<item" or "</item") starts at `at`
// and is not the beginning of a longer name ("<items", "<itemref").
bool TagAt(std::string_view text, size_t at, std::string_view tag) {
  if (!StartsWith(text, at, tag)) return false;
  const size_t after = at + tag.size();
  return after == text.size() || text[after] == '>' || text[after] == '/' || IsBlank(text[after]);
}

size_t FindTag(std::string_view text, std::string_view tag, size_t from = 0) {
  for (size_t at = text.find(tag, from); at != std::string_view::npos; at = text.find(tag, at + 1))
    if (TagAt(text, at, tag)) return at;
  return std::string_view::npos;
}

}  // namespace

std::string TagAttribute(std::string_view tag, std::string_view name, bool& found) {
  found = false;
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at > 0 && !IsBlank(tag[at - 1])) continue;
    size_t i = at + name.size();
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    found = true;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
      const size_t end = tag.find(tag[i], i + 1);
      return std::string(tag.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
    }
    size_t end = i;
    while (end < tag.size() && !IsBlank(tag[end]) && tag[end] != '>' && tag[end] != '/') ++end;
    return std::string(tag.substr(i, end - i));
  }
  return {};
}

namespace {

// The end of the element whose start tag begins at `at`: after its "/>" or
// after its closing tag; the end of the text when it is not closed.
size_t ElementEnd(std::string_view text, size_t at, std::string_view closing) {
  const size_t gt = text.find('>', at);
  if (gt == std::string_view::npos) return text.size();
  if (text[gt - 1] == '/') return gt + 1;
  const size_t close = text.find(closing, gt);
  if (close == std::string_view::npos) return text.size();
  const size_t closeEnd = text.find('>', close);
  return closeEnd == std::string_view::npos ? text.size() : closeEnd + 1;
}

// The text of an element whose start tag begins at `at`: empty for a
// self-closing element; up to the closing tag, else up to the next tag.
std::string_view ElementText(std::string_view text, size_t at, std::string_view closing) {
  const size_t gt = text.find('>', at);
  if (gt == std::string_view::npos || text[gt - 1] == '/') return {};
  size_t end = text.find(closing, gt + 1);
  if (end == std::string_view::npos) end = text.find('<', gt + 1);
  if (end == std::string_view::npos) end = text.size();
  return text.substr(gt + 1, end - gt - 1);
}

// Where a <script> or <style> element whose start tag ends at `gt` (its
// name in lower case) ends: after its closing tag, or the end of the
// text. npos when the tag at `at` is no such element. Its text is never
// shown.
size_t HiddenElementEnd(std::string_view text, size_t gt, std::string_view name) {
  if (name != "script" && name != "style") return std::string_view::npos;
  if (text[gt - 1] == '/') return gt + 1;
  const std::string closing = "</" + std::string(name);
  for (size_t k = gt + 1; k + closing.size() <= text.size(); ++k) {
    if (text[k] != '<' || !StartsWithNoCase(text, k, closing)) continue;
    const size_t end = text.find('>', k);
    return end == std::string_view::npos ? text.size() : end + 1;
  }
  return text.size();
}

void AppendBlank(std::string& out) {
  if (!out.empty() && out.back() != ' ') out += ' ';
}

// Headlines keep only the bold tags (a feed that escapes them wants them
// shown); every other tag goes, a line break becomes a blank.
std::string StripHeadlineTags(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') {
      out += text[i];
      continue;
    }
    const size_t gt = text.find('>', i);
    if (gt == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    std::string_view tag = text.substr(i + 1, gt - i - 1);
    std::string lower(tag);
    for (char& c : lower) c = Lower(c);
    const std::string name = lower.substr(0, lower.find_first_of(" \t\r\n/"));
    if (const size_t end = HiddenElementEnd(text, gt, name); end != std::string_view::npos) {
      AppendBlank(out);
      i = end - 1;
      continue;
    }
    if (lower == "b" || lower == "/b")
      out.append(text.substr(i, gt - i + 1));
    else if (lower.rfind("br", 0) == 0 && (lower.size() == 2 || lower[2] == '/' || IsBlank(lower[2])))
      AppendBlank(out);
    i = gt;
  }
  return out;
}

// CDATA leftovers at the end of a headline: "]" and ">" that close nothing.
void DropUnpairedClosers(std::string& headline) {
  for (int round = 0; round < 4; ++round) {
    if (!headline.empty() && headline.back() == '>' && headline.find('<') == std::string::npos) headline.pop_back();
    if (!headline.empty() && headline.back() == ']' && headline.find('[') == std::string::npos) headline.pop_back();
  }
}

std::string FindLink(std::string_view item) {
  std::string fallback;
  for (size_t at = FindTag(item, "<link"); at != std::string_view::npos; at = FindTag(item, "<link", at + 1)) {
    const size_t gt = item.find('>', at);
    if (gt == std::string_view::npos) break;
    std::string_view tag = item.substr(at + 5, gt - at - 5);
    bool hasHref = false, hasRel = false;
    std::string value = TagAttribute(tag, "href", hasHref);
    const std::string rel = TagAttribute(tag, "rel", hasRel);
    if (!hasHref) value = std::string(ElementText(item, at, "</link"));
    value = FoldBlanks(value);
    if (value.empty()) continue;
    if (!hasRel || rel == "alternate") return value;
    if (fallback.empty()) fallback = value;
  }
  if (!fallback.empty()) return fallback;
  // An RSS item without a link may name its page as a permanent guid.
  const size_t guid = FindTag(item, "<guid");
  if (guid != std::string_view::npos) {
    const size_t gt = item.find('>', guid);
    bool has = false;
    const std::string permalink =
        gt == std::string_view::npos ? "" : TagAttribute(item.substr(guid + 5, gt - guid - 5), "isPermaLink", has);
    const std::string value = FoldBlanks(ElementText(item, guid, "</guid"));
    if (permalink != "false" && kvis_web_address(value)) return value;
  }
  return {};
}

}  // namespace

std::string FoldBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= ' ') {
      AppendBlank(out);
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  if (!out.empty() && out.front() == ' ') out.erase(0, 1);
  return out;
}

void CutUtf8(std::string& text, size_t max) {
  if (text.size() <= max) return;
  size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
}

std::string DeclaredEncoding(std::string_view document) {
  size_t i = 0;
  while (i < document.size() && IsBlank(document[i])) ++i;
  if (!StartsWith(document, i, "<?xml")) return {};
  const size_t end = document.find("?>", i);
  if (end == std::string_view::npos || end - i > 1024) return {};
  bool found = false;
  std::string name = TagAttribute(document.substr(i + 5, end - i - 5), "encoding", found);
  return found ? FoldBlanks(name) : std::string();
}

std::string DecodeEntities(std::string_view text, bool keepLinks, bool dropInlineMarkup) {
  std::string out;
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const size_t special = text.find_first_of("&<", i);
    if (special == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, special - i));
    i = special;
    if (text[i] == '<') {
      if (keepLinks && TagAt(text, i, "<link")) {
        const size_t end = ElementEnd(text, i, "</link");
        out.append(text.substr(i, end - i));
        i = end;
        continue;
      }
      if (dropInlineMarkup) {
        const char* markup = nullptr;
        for (const char* m : {"<b>", "</b>", "<em>", "</em>"})
          if (StartsWith(text, i, m)) markup = m;
        if (markup) {
          i += std::strlen(markup);
          continue;
        }
      }
      out += '<';
      ++i;
      continue;
    }
    const size_t window = std::min(n, i + 1 + kEntityNameMax + 1);
    const size_t semicolon = text.substr(0, window).find(';', i + 1);
    if (semicolon != std::string_view::npos) {
      std::string_view name = text.substr(i + 1, semicolon - i - 1);
      if (IsEntityName(name)) {
        out += DecodeEntity(name);
        i = semicolon + 1;
        continue;
      }
    }
    out += '&';
    ++i;
  }
  return out;
}

std::string FindFeedTitle(std::string_view text) {
  const size_t firstItem = std::min(FindTag(text, "<item"), FindTag(text, "<entry"));
  const size_t at = FindTag(text, "<title");
  if (at == std::string_view::npos || at > firstItem) return {};
  const size_t gt = text.find('>', at);
  if (gt == std::string_view::npos || text[gt - 1] == '/') return {};
  size_t start = gt + 1;
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ' && text[start] != 0) ++start;
  std::string_view title = text.substr(start, kFeedTitleMax);
  if (StartsWithNoCase(title, 0, "<![CDATA[")) {
    title.remove_prefix(9);
    title = title.substr(0, title.find("]]>"));
  }
  title = title.substr(0, title.find('<'));
  std::string result = FoldBlanks(title);
  CutUtf8(result, kFeedTitleMax);
  return result;
}

std::string ExtractItems(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inItem = false;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const char c = text[i];
    if (c == '<') {
      if (StartsWith(text, i, "<![CDATA[")) {
        i += 9;
        continue;
      }
      if (TagAt(text, i, "<item") || TagAt(text, i, "<entry")) {
        const size_t gt = text.find('>', i);
        i = gt == std::string_view::npos ? n : gt + 1;
        inItem = true;
        continue;
      }
      if (TagAt(text, i, "</item") || TagAt(text, i, "</entry")) {
        const size_t gt = text.find('>', i);
        i = gt == std::string_view::npos ? n : gt + 1;
        if (inItem) out += '\n';
        inItem = false;
        continue;
      }
    } else if (c == ']' && StartsWith(text, i, "]]>")) {
      i += 3;
      continue;
    }
    if (inItem) out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    ++i;
  }
  if (inItem) out += '\n';
  return out;
}

std::string StripDescriptionTags(std::string_view text) {
  static constexpr std::string_view kSuperscript[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  std::string out;
  out.reserve(text.size());
  bool superscript = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<') {
      const size_t gt = text.find('>', i);
      if (gt == std::string_view::npos) {
        out.append(text.substr(i));
        break;
      }
      std::string name;
      for (size_t k = i + 1; k < gt && !IsBlank(text[k]) && !(text[k] == '/' && k > i + 1); ++k) name += Lower(text[k]);
      if (const size_t end = HiddenElementEnd(text, gt, name); end != std::string_view::npos) {
        out += ' ';
        i = end - 1;
        continue;
      }
      if (name.rfind("sup", 0) == 0) superscript = true;
      if (name.rfind("/sup", 0) == 0) superscript = false;
      static constexpr std::string_view kBreaks[] = {"br", "p", "/p", "div", "/div", "li", "/li", "tr", "/tr", "td", "/td"};
      if (std::find(std::begin(kBreaks), std::end(kBreaks), name) != std::end(kBreaks)) out += ' ';
      i = gt;
      continue;
    }
    if (superscript && c >= '1' && c <= '3')
      out.append(kSuperscript[c - '1']);
    else
      out += c;
  }
  return FoldBlanks(out);
}

bool ReadItem(std::string_view item, ItemFields& fields) {
  item = item.substr(0, kItemMax);
  // Dublin Core's title stands in for a missing one.
  const bool dublinCore = FindTag(item, "<title") == std::string_view::npos;
  const size_t title = FindTag(item, dublinCore ? "<dc:title" : "<title");
  if (title == std::string_view::npos) return false;
  fields.headline = FoldBlanks(StripHeadlineTags(ElementText(item, title, dublinCore ? "</dc:title" : "</title")));
  DropUnpairedClosers(fields.headline);
  CutUtf8(fields.headline, kHeadlineMax);
  fields.link = FindLink(item);
  fields.description.clear();
  for (const auto& [open, close] : {std::pair{"<description", "</description"}, std::pair{"<summary", "</summary"}}) {
    const size_t at = FindTag(item, open);
    if (at == std::string_view::npos) continue;
    const size_t gt = item.find('>', at);
    // Only a closed element counts: an open one would swallow the item.
    if (gt == std::string_view::npos || item.find(close, gt) == std::string_view::npos) continue;
    const std::string text = StripDescriptionTags(ElementText(item, at, close));
    if (text.empty()) continue;
    AppendBlank(fields.description);
    fields.description += text;
  }
  CutUtf8(fields.description, kDescriptionMax);
  fields.guid.clear();
  for (const auto& [open, close] : {std::pair{"<guid", "</guid"}, std::pair{"<id", "</id"}}) {
    const size_t at = FindTag(item, open);
    if (at == std::string_view::npos) continue;
    fields.guid = FoldBlanks(ElementText(item, at, close));
    CutUtf8(fields.guid, kGuidMax);
    if (!fields.guid.empty()) break;
  }
  return true;
}

}  // namespace feed_passes
