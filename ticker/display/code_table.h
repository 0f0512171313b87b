// Code table: which Unicode character each of the codes 128 to 255 of the
// ticker text stands for, kept in "cfont/codetab" (128 little-endian 32-bit
// entries; 0 = the font's own character). Main thread only.
#pragma once

#include <cstdint>

constexpr int kCodeTableEntries = 128;
constexpr int kCodeTableBytes = kCodeTableEntries * 4;
constexpr const char* kCodeTableFile = "cfont/codetab";

// The code (128..255) that stands for Unicode character u above 255, added
// to the table when new. When all 128 entries are taken the table starts
// afresh (the code then lands at 128) and CodeTableReset() turns true.
// Characters up to 255 are their own code. kTextLessThan gets a code of
// its own whose entry is "<": drawn as "<", never read as markup.
int CodeForUnicode(uint32_t u);

// Writes "cfont/codetab" when the table changed since it was read or saved.
void SaveCodeTable();

// True when codes were handed out since the last SaveCodeTable (the text
// assembly then clears the fonts and the glyph cache files).
bool CodeTableChanged();

// True once after the table was cleared for want of room (reading clears it).
bool TakeCodeTableReset();

// Entry i (0..127) of the table, loading it first if needed.
uint32_t CodeTableEntry(int i);

// Hands every entry to the font layer as the character for code 128 + i.
void ApplyCodeTableToFonts();

// Forgets the table so that the next use reads the file again (tests).
void ForgetCodeTable();
