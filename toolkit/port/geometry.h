// Small value types shared by the port interfaces.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kivo::port {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  bool operator==(const Rect&) const = default;
};

// The smallest rectangle holding both (an empty one counts as nothing).
inline Rect unite(const Rect& a, const Rect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

// What both rectangles cover; empty (all 0) when they do not meet.
inline Rect intersect(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// A top-level window of the window system: ours or another program's.
// 0 is never a valid window.
using WindowId = uint64_t;

// Modifier bits as the toolkit reports them.
enum Modifier : unsigned { kShift = 1, kAlt = 2, kCtrl = 4 };

}  // namespace kivo::port
