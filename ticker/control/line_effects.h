// What a settings change does to the running line: re-open, hide or move
// the line window, render the font anew, recompute the line height, ask for
// the text to be rebuilt or the sources to be reloaded. Every step that
// touches what frames read suspends scrolling first and resumes it after.
// Main thread only.
#pragma once

// Closes the line window and opens it again with the current geometry and
// window flags; scrolling goes on afterwards.
void ReopenLine();
// Closes the line window; it stays hidden until re-opened.
void HideLine();
// Opens the line when it is closed and lets it scroll (after the settings
// window closed or a prompt was given up).
void ShowLineAgain();
// Moves the open line to the current lineX, lineY on its display.
void MoveLine();
// Clears the glyph cache and renders the font with its colours and effects,
// then recomputes the line height; the line is not re-opened.
void RenderFont();
// RenderFont, then re-opens the line.
void ReloadFont();
// Recomputes the line height from the font, the shadow, the offset and the
// frame (the logo and the divider picture follow a new height).
void RecomputeLineHeight();
// Hands a changed setting that frames read (speed, sync line, logo) to the
// frame clock.
void TakeChangedSettings();
// The colour of the screen pixel under the line's left end (-1 if none).
int ColourUnderLine();
// Asks the main loop to assemble the ticker text again.
void RequestTextRebuild();
// Reloads the messages of the current text source: the content cycle
// starts anew, and the text is assembled again meanwhile.
void ReloadSources();
// Whether the line runs on the primary display.
bool LineOnPrimaryDisplay();
// The width and height of the display the line runs on.
int LineScreenWidth();
int LineScreenHeight();
