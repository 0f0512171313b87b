// chooseFont: the font dialog. Where the port offers the desktop's font
// dialog it is used; otherwise (on Linux always) the toolkit's own: the
// desktop's font families and the toolkit's built-in fonts, the size in
// points, bold, italic, underline and a preview. Entry thread only; runs a
// modal wait.
//
// The result is a font description that kvfont_loadsystem loads:
// "FACE,points=N,xs=W,ys=H" (the rendered cell width and height) followed
// by ",bold", ",italic" and ",underlined" as chosen. A built-in font comes
// back as its name ("6x13", "Arial16b"), which the loader finds as it is.
#pragma once

#include <string>

// True and the description in `description`; false and an empty
// `description` when cancelled. A description given in `description`
// beforehand is what the dialog shows first.
bool chooseFont(std::string& description);

// The sizes the dialog offers in its list (any size from 1 to
// kvfont_max_points can be typed).
constexpr int kvfontchooser_sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
