// What the text controls (line input, editors, combo box) share: which
// codes typing inserts, how clipboard text is cleaned for them, and where a
// pointer position falls in a run of characters. Entry thread only.
#pragma once

#include <string>
#include <string_view>

// True for the codes typing inserts: 32 to 126 and every character of the
// toolkit's code page from 128 up.
bool kvtext_typable(int code);

// Clipboard text for a one-line field: every line break (CR, LF or CR LF)
// and tab becomes one blank, other control codes are dropped.
std::string kvtext_oneline(std::string_view text);

// Clipboard text for a multi-line editor: CR LF and lone CR become LF,
// control codes other than LF and tab are dropped.
std::string kvtext_lines(std::string_view text);

// The character boundary under pixel offset `px` of text[from...] in
// `font`: widths are added while the offset lies more than half an "m"
// beyond the boundary reached. Returns from ... size.
int kvtext_hit(int font, std::string_view text, int from, int px);

// The text with ASCII letters in lower case (for comparing names).
std::string kvtext_lower(std::string_view text);

// The width of text[from, to) in `font`.
int kvtext_width(int font, std::string_view text, int from, int to);
