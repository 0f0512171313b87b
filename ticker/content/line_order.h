// Puts one assembled line of the ticker text into display order (see
// text_direction.h): positions move with their colour, link and picture, so
// a click on a reordered word still finds its link; a character that takes
// another form (Arabic joining, mirrored brackets) gets the code of that
// form. Main thread (the code table hands out codes).
#pragma once

#include <cstdint>
#include <functional>

#include "ticker/content/character_codes.h"
#include "ticker/content/ticker_text.h"

// unicodeOf gives the character of a code (0 for anything that is none).
void OrderLineForDisplay(TickerTextRecord& text, int from, int to, const std::function<uint32_t(int)>& unicodeOf,
                         const CodeMapper& mapCode);
