// In-memory pictures that GUIScript markup names by number: "<image_xpm=N>"
// draws an XPM image and "<memimage=N>" a pixmap registered here. Numbers
// are handed out by the register functions (never addresses), so a page's
// text can carry them through printf formatting and a wrong number in a
// page draws nothing. The caller keeps the picture alive while a page may
// use it. Main thread only.
#pragma once

struct kvpxmap;

// Returns the picture's number (at least 1).
int kvguiscript_addxpm(const char* const* lines);
int kvguiscript_addpixmap(kvpxmap* pixmap);
// Forgets a number; it is not handed out again.
void kvguiscript_removeimage(int handle);

namespace kivo::guiscript {
// The registered picture of a number, or null.
const char* const* registered_xpm(int handle);
kvpxmap* registered_pixmap(int handle);
}  // namespace kivo::guiscript
