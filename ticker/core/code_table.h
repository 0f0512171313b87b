// Code table: the codes of the ticker text for characters beyond code page
// 1252. Latin-1 and the other characters of code page 1252 are their own
// byte codes and live in the glyph strips; every other character gets a
// wide code (kCodeWideFirst + entry) whose glyph the glyph pages render on
// demand. The table holds kWideCodes entries, reused least recently used
// first, but never an entry of the text shown or of a text converted since
// (so a text never sees its codes change under it). Kept in
// "cfont/codetab.wide" (little-endian 32-bit characters, 0 = free) so that
// a converted text stays readable after a restart. Main thread only.
//
// "cfont/codetab" (128 entries for the codes 128..255) is the table of
// earlier versions, which drew table characters into the strips. It is kept
// empty: an empty table is what those versions read as "every code is its
// own character", matching the strips this version writes. A table that an
// earlier version filled means cached strips that hold its characters: they
// are deleted and the table is emptied on first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The glyph cache's folder in FontDir; the code table's files live in it.
constexpr const char* kGlyphCacheFolder = "cfont";
// Creates "cfont" under FontDir when missing.
bool CreateFontFolder();

constexpr int kCodeTableEntries = 128;
constexpr int kCodeTableBytes = kCodeTableEntries * 4;
constexpr const char* kCodeTableFile = "cfont/codetab";
constexpr const char* kWideCodeTableFile = "cfont/codetab.wide";

// The code of Unicode character u: itself up to 255, its code page 1252 byte
// for the characters of that code page, else a wide code, handed out when
// new. When every entry belongs to the text shown or a newer one, the text
// gets '?' and the log one line "code table full" for that text.
// kTextLessThan (the "<" of plain text) is a character like any other
// here: it gets a wide code whose glyph is "<" (UnicodeOfCode), so it is
// drawn as "<" but is never the byte that starts a markup tag.
int CodeForUnicode(uint32_t u);

// Runs of characters that shape together (the letters of an Indic word)
// are drawn as one glyph: a wide code of their own, handed out by the text
// assembly and kept in memory only (a converted text never holds one).
constexpr size_t kRunMax = 64;  // above the text assembly's piece of a run
// The wide code of a run ('?' when the table has no entry to spare: the
// characters then stay one by one); one character is CodeForUnicode's.
int CodeForRun(const std::u32string& run);
// The run a wide code stands for; empty for a character.
const std::u32string& RunOfCode(int code);

// The character a code stands for (a run's first character) (0 for a free or unknown wide code; the
// code page 1252 character for a byte code).
uint32_t UnicodeOfCode(int code);

// A stamp that changes whenever a wide code gets another character (the
// glyph pages re-render an entry whose stamp moved).
uint32_t WideCodeSerial(int code);

// The text assembly starts a new text: codes touched from now on belong to
// it; the entries of the text shown before may go once this one is built.
void StartCodeTableText();
// The text being built uses `code` (wide codes only; others are ignored).
void TouchCode(int code);

// Writes "cfont/codetab.wide" when entries changed since it was read or
// saved (and "cfont/codetab" when it had to be emptied).
void SaveCodeTable();
bool CodeTableChanged();

// Hands the font layer the code page 1252 characters for the codes 128..255.
void ApplyCodeTableToFonts();

// Forgets the table so that the next use reads the files again (tests).
void ForgetCodeTable();
