// Text as the ticker's character codes: bytes below 128 are themselves,
// every other character gets a code 128..255 from the code table. Pure
// functions over a mapper the caller passes; any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Gives the character code (128..255) that stands for a code point of 128
// or more. The ticker passes the code table's CodeForUnicode.
using CodeMapper = std::function<int(char32_t)>;

// Appends text to out as character codes. The text is read as UTF-8; a
// byte that does not start well-formed UTF-8 is read as code page 1252 (so
// Latin-1 text and stray bytes still show the letters they mean). A
// no-break space becomes a blank; control characters from 128 to 159,
// soft hyphens, zero-width characters, direction marks and byte-order marks
// are dropped, because the line has no use for them and each would take a
// code.
void AppendCharacterCodes(std::string& out, std::string_view text, const CodeMapper& mapCode);
std::string ToCharacterCodes(std::string_view text, const CodeMapper& mapCode);

// The character a "<" of plain text (a feed's field, an entity of an HTML
// page) is asked for as: a code of the code table that is drawn as "<" but
// is no "<" byte, so that the text assembly never reads it as the start of
// a markup tag. The code table stores it as "<" (CodeForUnicode).
constexpr char32_t kTextLessThan = 0xE03C;

// AppendCharacterCodes for text that is text and nothing else: every "<"
// becomes the code of kTextLessThan.
void AppendTextCodes(std::string& out, std::string_view text, const CodeMapper& mapCode);
