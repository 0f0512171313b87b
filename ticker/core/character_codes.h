// Text as the ticker's character codes: bytes below 128 are themselves,
// every other character gets a code from the code table: a byte 128..255,
// or a wide code (kCodeWideFirst and up), written into the byte string as
// the escape byte 0x7F and two bytes of 0x80..0xFF carrying 14 bits (so the
// markup's '<', '>' and line ends never occur inside one). Pure functions
// over a mapper the caller passes; any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Gives the character code (128..255 or a wide code) that stands for a code
// point of 128 or more. The ticker passes the code table's CodeForUnicode.
using CodeMapper = std::function<int(char32_t)>;

constexpr char kWideCodeEscape = 0x7F;

// Characters that steer joining or direction but have no glyph: zero-width
// spaces and (non-)joiners, word joiners, byte-order marks, the direction
// marks (LRM, RLM, ALM) and the explicit embeddings, overrides, pops and
// isolates. They are never drawn and take no room on the line.
bool IsFormatCharacter(char32_t c);

// Appends one code as the byte string carries it (anything that is neither
// a byte nor a wide code becomes '?').
void AppendCode(std::string& out, int code);

// The code at text[i] (a whole escape sequence when one starts there),
// moving i past it. An escape cut short gives 0 (nothing to show).
int NextCode(std::string_view text, size_t& i);

// Appends text to out as character codes. The text is read as UTF-8; a
// byte that does not start well-formed UTF-8 is read as code page 1252 (so
// Latin-1 text and stray bytes still show the letters they mean). A
// no-break space becomes a blank; control characters from 128 to 159,
// soft hyphens, zero-width spaces, byte-order marks and the delete
// character (the escape byte) are dropped, because the line has no use for
// them and each would take a code. Joiners and the marks, embeddings,
// overrides and isolates of direction are kept: the shaper and the bidi
// pass use them, and the line drops them afterwards (IsFormatCharacter).
void AppendCharacterCodes(std::string& out, std::string_view text, const CodeMapper& mapCode);
std::string ToCharacterCodes(std::string_view text, const CodeMapper& mapCode);

// The character a "<" of plain text (a feed's field, an entity of an HTML
// page) is asked for as: a code of the code table that is drawn as "<" but
// is no "<" byte, so that the text assembly never reads it as the start of
// a markup tag. The code table gives it a wide code of its own, whose glyph
// is "<" (UnicodeOfCode); written into a text, that code is the escape byte
// plus two high bytes, none of which is "<".
constexpr char32_t kTextLessThan = 0xE03C;

// AppendCharacterCodes for text that is text and nothing else: every "<"
// becomes the code of kTextLessThan.
void AppendTextCodes(std::string& out, std::string_view text, const CodeMapper& mapCode);
