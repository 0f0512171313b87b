// Puts one assembled line of the ticker text into display order (see
// text_direction.h): positions move with their colour, link and picture, so
// a click on a reordered word still finds its link; a character that takes
// another form (Arabic joining, mirrored brackets) gets the code of that
// form. Main thread (the code table hands out codes).
#pragma once

#include <cstdint>
#include <functional>

#include "ticker/core/character_codes.h"
#include "ticker/core/ticker_text.h"

// unicodeOf gives the character of a code (0 for anything that is none).
void OrderLineForDisplay(TickerTextRecord& text, int from, int to, const std::function<uint32_t(int)>& unicodeOf,
                         const CodeMapper& mapCode);

// Whether a character belongs to a script whose letters shape together
// (Arabic, Hebrew with its points, Indic scripts, Thai, Lao, Tibetan,
// Myanmar, Khmer). Arabic-Indic digits do not: numbers keep their own
// order inside right-to-left text.
bool NeedsShaping(uint32_t character);

// The most characters one shaped picture holds. A longer run is cut into
// pieces at safe points: before a letter that begins a cluster (never
// after a virama or beside a joiner), in Arabic only after a letter that
// joins nothing after it; without such a point the piece is cut full.
constexpr size_t kShapedPieceMax = 48;

// Puts every run of such characters in [from, to) (same colour, link and
// picture; a blank ends it; zero-width joiners and non-joiners between its
// letters belong to it) into one position whose code runForCode gives for
// the run, in logical order (a code of 255 or less leaves the run as it
// was); the positions after it move up. Returns the new end of the line.
int JoinShapedRuns(TickerTextRecord& text, int from, int to, const std::function<uint32_t(int)>& unicodeOf,
                   const std::function<int(const std::u32string&)>& runForCode);

// Removes the positions of format characters (zero-width joiners, spaces
// and direction marks, the byte-order mark) that are left outside shaped
// runs once the line is in display order: they take no room and have no
// glyph. Returns the new end of the line.
int DropFormatCharacters(TickerTextRecord& text, int from, int to, const std::function<uint32_t(int)>& unicodeOf);

// What arranging a line needs of the code table.
struct LineCodes {
  std::function<uint32_t(int)> unicodeOf;                  // a run's code gives its first character
  std::function<const std::u32string&(int)> runOf;         // empty for anything but a run
  std::function<int(const std::u32string&)> runForCode;
  CodeMapper mapCode;
};

// The whole way of one assembled line to the screen: shaped runs joined in
// logical order (so the shaper sees each word as written), then the line
// put into display order with every run as one letter of its direction
// (right-to-left runs are placed right to left; their pictures are laid
// out right to left by the shaper), then the format characters dropped.
// Returns the new end of the line.
int ArrangeLineForDisplay(TickerTextRecord& text, int from, int to, const LineCodes& codes);
