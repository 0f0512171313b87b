// Character entities: the HTML 4.01 names (and XML's "apos") and numeric
// references, decoded to UTF-8 for the feed converter and the HTML filter.
// Pure functions without state; any thread may call them.
#pragma once

#include <string>
#include <string_view>

// An entity is looked for only when a semicolon follows the ampersand
// within this many characters.
constexpr size_t kEntityNameMax = 20;

// Whether a text between "&" and ";" has the form of an entity: a name of
// letters and digits starting with a letter, "#" and decimal digits, or
// "#x" and hexadecimal digits. Anything else leaves the ampersand as it is.
bool IsEntityName(std::string_view name);

// The code point of an entity name, 0 when it has none. A name is looked up
// as written first, then in lower case ("AMP" is "amp", but "Auml" stays
// the capital). Numbers 128 to 159 are read as code page 1252, as browsers
// do; surrogates and numbers beyond U+10FFFF have no code point.
char32_t EntityCodePoint(std::string_view name);

// The UTF-8 bytes of an entity; empty for names without a code point.
std::string DecodeEntity(std::string_view name);

