// TickerText: the text the line shows, one code per position with its colour
// slot, link and picture. Written by the text assembly on the main thread
// while reloadRequest or scrollSuspended is set; read by the frame clock and
// the pointer handling otherwise.
#pragma once

#include <cstdint>
#include <vector>

// Codes of a position (anything else from 1 to 127 is the character itself;
// 0xFF80..0xFFFF stand for the bytes 0x80..0xFF, stored sign-extended).
enum TickerCode : uint16_t {
  kCodeEnd = 0,
  kCodeBlank = 32,
  kCodePicture = 300,     // the picture of the position's image index
  kCodeHour24Tens = 301,  // 301..317: clock and date digits, drawn at drawing time
  kCodeHour24Units = 302,
  kCodeMinuteTens = 303,
  kCodeMinuteUnits = 304,
  kCodeSecondTens = 305,
  kCodeSecondUnits = 306,
  kCodeHour12Tens = 307,
  kCodeHour12Units = 308,
  kCodeAmPm = 309,
  kCodeDayTens = 310,
  kCodeDayUnits = 311,
  kCodeMonthTens = 312,
  kCodeMonthUnits = 313,
  kCodeYearThousands = 314,
  kCodeYearHundreds = 315,
  kCodeYearTens = 316,
  kCodeYearUnits = 317,
  kCodeKeySpace = 320,   // key marker "space"
  kCodeKeyEnd = 321,     // end of a key marker
  kCodeKeyNumber = 322,  // 322 and up: key marker for the number code - 321
  kCodeClockColon = 500, // a clock's colon, blinking
  // 0x1000..0x2FFF: characters beyond code page 1252, each the entry
  // code - kCodeWideFirst of the code table, drawn from the glyph pages.
  kCodeWideFirst = 0x1000,
};
constexpr int kWideCodes = 8192;
constexpr bool IsWideCode(int code) { return code >= kCodeWideFirst && code < kCodeWideFirst + kWideCodes; }

// Room the text starts with: a few dozen headlines fit, a longer text grows
// in steps of kTickerTextGrowth (every position costs 7 bytes of all four
// arrays, whether the text uses it or not).
constexpr int kTickerTextInitialCapacity = 16384;
constexpr int kTickerTextGrowth = 50000;

struct TickerTextRecord {
  // The four arrays always have the same size (the capacity). Link and image
  // indices are 16 bits wide: the link table holds up to 1000 entries and the
  // picture table grows without a fixed bound, so a byte would wrap.
  std::vector<uint16_t> codes;    // kCodeEnd ends the text
  std::vector<uint8_t> colour;    // colour slot; 0 is the text colour
  std::vector<uint16_t> link;     // 0 none, n: entry n of the link table
  std::vector<uint16_t> image;    // 0 none, n: entry n of the picture table
  int leadIn = 0;                 // blank positions at the start of the text
  bool textEmpty = false;         // "currenttext" held less than 3 bytes
  bool seamlessWrap = false;      // after the end, go on at leadIn, not at 0

  // Makes room for at least `positions` positions (growing in steps of
  // kTickerTextGrowth); all arrays grow together.
  void Reserve(int positions);
  int Capacity() const { return static_cast<int>(codes.size()); }
};

extern TickerTextRecord TickerText;
