// Area text: code page 1252 with its way to Unicode and UTF-8, printf into std::string, ROT13/ROT18,
// the visual order of a line from its bidi levels.
// May call only the standard library.
//
// Threads: every function works on its arguments alone; any thread may call it.
#pragma once

#include "toolkit/core/text/codepage.h"
#include "toolkit/core/text/strformat.h"
#include "toolkit/core/text/textrot.h"
#include "toolkit/core/text/visual_order.h"
