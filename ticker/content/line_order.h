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
// (Indic scripts, Thai, Lao, Tibetan, Myanmar, Khmer).
bool NeedsShaping(uint32_t character);

// Puts every run of such characters in [from, to) (same colour, link and
// picture; a blank ends it) into one position whose code runForCode gives
// for the run (a code of 255 or less leaves the run as it was); the
// positions after it move up. Returns the new end of the line.
int JoinShapedRuns(TickerTextRecord& text, int from, int to, const std::function<uint32_t(int)>& unicodeOf,
                   const std::function<int(const std::u32string&)>& runForCode);
