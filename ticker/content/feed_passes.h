// The passes of the feed conversion over text in memory; used only by
// feed_convert.cpp (and its tests through ConvertText). Pure functions; any
// thread.
#pragma once

#include <string>
#include <string_view>

namespace feed_passes {

// The encoding a document declares in its XML declaration (at its start,
// after blanks; quotes of either kind), empty when it declares none.
std::string DeclaredEncoding(std::string_view document);

// Decodes every entity (an ampersand, a name of entity form and a semicolon
// within kEntityNameMax characters) to UTF-8; unknown names vanish, other
// ampersands stay. keepLinks leaves link elements alone (their query
// strings must survive a second pass); dropInlineMarkup removes the tags
// <b>, </b>, <em> and </em> that are written as such in the document, so
// that only markup the feed escaped reaches the line.
std::string DecodeEntities(std::string_view text, bool keepLinks, bool dropInlineMarkup);

// The feed's own title: the first title element before the first item,
// without CDATA brackets and tags, blanks folded; empty when there is none.
std::string FindFeedTitle(std::string_view text);

// One line per item (RSS item or Atom entry): the item's text between its
// start and end tags, CDATA brackets removed, control characters as blanks.
std::string ExtractItems(std::string_view text);

struct ItemFields {
  std::string headline;     // tags removed except <b> and </b>
  std::string link;         // as the feed writes it, empty when none
  std::string description;  // description and/or summary without tags
  std::string guid;         // RSS guid or Atom id, empty when none
};
// Reads the fields of one item line; false when it has neither a title
// nor a dc:title element (such an item is dropped).
bool ReadItem(std::string_view item, ItemFields& fields);

// A description without its tags: line-breaking and block tags become one
// blank, digits inside <sup> become superscript digits, blanks are folded
// and trimmed.
std::string StripDescriptionTags(std::string_view text);

// The value of an attribute in the text of a tag (the part after its
// name), in double or single quotes or unquoted; found tells whether the
// tag has the attribute at all. Entities are left as they are.
std::string TagAttribute(std::string_view tag, std::string_view name, bool& found);

// Blanks (and control characters) folded to one blank, trimmed at both ends.
std::string FoldBlanks(std::string_view text);

// Cuts UTF-8 text to at most max bytes without splitting a character.
void CutUtf8(std::string& text, size_t max);

}  // namespace feed_passes
