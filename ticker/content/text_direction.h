// Text direction: the display order of one line of characters. Right-to-left
// runs (Hebrew, Arabic) are reversed by the Unicode bidirectional algorithm
// with a left-to-right base, as the line scrolls to the left: numbers and
// Latin words inside such a run keep their own order, and the messages of
// the line stay in the order they came. Arabic letters take the joining
// form their neighbours ask for (the presentation forms every Arabic font
// carries) and brackets inside right-to-left runs are mirrored.
//
// On Linux this is FriBidi (direction/text_direction_fribidi.cpp); the
// Windows build takes DirectWrite's levels from the port and keeps lines as
// read where Windows has no DirectWrite (direction/text_direction_levels.cpp).
// Explicit embeddings, overrides, isolates and direction marks in the line
// steer the order. Any thread.
#pragma once

#include <string>
#include <vector>

struct DisplayOrder {
  std::vector<int> order;  // order[k]: the index in the line shown at place k
  std::u32string shown;    // shown[k]: the character shown at place k
};

// False when this build or system keeps every line as read.
bool TextDirectionAvailable();

// Whether a line needs DisplayOrderOf at all (it has a character of a
// right-to-left script); the common Latin line costs a scan only.
bool NeedsDisplayOrder(const std::u32string& line);

// The display order of `line` (U+FFFC stands for a picture or anything else
// that is no character). Empty when the line keeps its order.
DisplayOrder DisplayOrderOf(const std::u32string& line);
