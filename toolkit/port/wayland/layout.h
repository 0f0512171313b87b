// Where each output sits in the toolkit's desktop when outputs of different
// scales stand side by side.
#pragma once

#include <vector>

#include "toolkit/port/geometry.h"

namespace kivo::port::wayland {

// One output in the compositor's layout: its logical rectangle and scale.
struct LogicalOutput {
  Rect logical;
  int scale = 1;
};

// Each output's rectangle in toolkit coordinates, in the order given. Each
// output is seen in its own buffer pixels (logical size × its scale); the
// corners come
// from stretching each axis piece by piece: a stretch of the compositor's
// layout that some outputs cover grows by the largest of their scales, a
// stretch no output covers by the smallest scale of all. So the rectangles
// never overlap, outputs keep their order and their shared edges, and with
// one scale everywhere an output sits at its logical corner × that scale.
std::vector<Rect> toolkit_rects(const std::vector<LogicalOutput>& outputs);

}  // namespace kivo::port::wayland
