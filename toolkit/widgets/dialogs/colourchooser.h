// chooseColour: the colour dialog. Where the port offers the desktop's
// colour dialog it is used; otherwise (on Linux always) the toolkit's own:
// a palette of basic colours, the 16 custom colours kept for the whole run,
// a preview and a hexadecimal field ("RRGGBB", "#" allowed). Colours are
// 0xRRGGBB. Entry thread only; runs a modal wait.
#pragma once

// The chosen colour, or `start` unchanged when the user cancels (or the
// program is quitting). The title names the window of the toolkit's own
// dialog ("Colour" when empty).
int chooseColour(int start, const char* title = nullptr);

constexpr int kvcolour_basic_count = 48;   // 6 rows of 8
constexpr int kvcolour_custom_count = 16;  // 2 rows of 8
// The basic palette (index 0 .. 47) and the kept custom colours (0 .. 15,
// white until the user adds one); -1 outside.
int kvcolour_basic(int index);
int kvcolour_custom(int index);
