// The text level of GUIScript markup: formatting a page with its printf
// arguments, cutting it into tags and words, and the value syntax of tags
// (names and values, item lists, numbers and per cents). Pure functions on
// untrusted text; any thread.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace kivo::guiscript {

// A tag's text (without the angle brackets) must stay below this length;
// longer tags are ignored.
constexpr std::size_t max_tag = 999;

// Doubles every per cent sign followed by a byte below "0" or by ">" (so
// "xs=35%," and "y=83%>" survive while "%s" and "%d" stay conversions), then
// formats with the arguments into at most ten times the markup's length plus
// 1000 characters.
std::string format_markup(const char* markup, va_list args);

struct Token {
  bool tag = false;       // a tag (text without the brackets) or a word
  std::string_view text;
};

// The token starting at pos; pos moves past it. False at the end of the text.
// A tag runs from "<" to the first ">" that is not followed by another ">"
// (or to the end of the text); a word ends before "<" or after a newline,
// carriage return, blank, "!", ",", "-", ".", ":", ";" or "?".
bool next_token(std::string_view text, std::size_t& pos, Token& out);

// Splits a tag's text into its name (up to the first blank or "=", in lower
// case) and its value (everything after the first "=", empty without one).
void split_tag(std::string_view tag, std::string& name, std::string& value);

// Item lists: items end at "," or a newline; two commas in a row are one
// comma inside the item. first receives the first item, rest everything
// after the separator that ended it, unchanged.
void split_first_item(std::string_view list, std::string& first, std::string& rest);

// Numbers of tags stay within this range, so that cursor arithmetic
// cannot overflow.
constexpr int max_number = 1 << 24;

// An optional sign and the leading digits; 0 without digits. Clamped to
// -max_number ... max_number.
int number(std::string_view text);
// The same with an optional trailing per cent sign: true when there is one.
bool number_or_percent(std::string_view text, int& value);

}  // namespace kivo::guiscript
