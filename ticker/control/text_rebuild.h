// The text rebuild: "currenttext" turned into the TickerText the line shows,
// through the glyph cache (colour slots, blank width) and the code table,
// while the line is held. Main thread only.
#pragma once

// The font slot (0..49) of a text colour: a loaded slot of that colour, else
// the glyph cache builds one, drawn in that colour alone (no gradient).
int ColourIndexFor(int rgb);

// Builds TickerText from "currenttext" in AppData with the settings, the
// font slots and the code table, while scrolling is suspended; logs the
// text to "messages.txt"; when the text brought characters the code table
// did not have, the glyph cache is rebuilt.
void BuildTickerText();

// The main loop's rebuild when reloadRequest is set: seamless wrap for the
// first text-mode tab, the next download asked for at once, the text built,
// scrolling resumed, textEnd cleared. The main loop then clears
// reloadRequest and sets textShown.
void RebuildText();

// The once-a-second status line: the title and the source of the text shown
// ("TITLE  [SOURCE]", or the source alone), when a source is named.
void ShowShownSource();
