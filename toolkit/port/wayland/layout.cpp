// Outputs of different scales placed in one toolkit desktop.
#include "toolkit/port/wayland/layout.h"

#include <algorithm>
#include <climits>

namespace kivo::port::wayland {
namespace {

struct Span {
  int begin, end, scale;
};

// How far `to` lies from 0 once each stretch of the axis is grown by its
// scale: the largest scale of the spans covering it, else `gap_scale`.
long long stretched(const std::vector<Span>& spans, const std::vector<int>& edges, int to, int gap_scale) {
  long long at = 0;
  const int from = std::min(0, to), until = std::max(0, to);
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    const int a = std::max(edges[i], from), b = std::min(edges[i + 1], until);
    if (a >= b) continue;
    int scale = 0;
    for (const Span& s : spans)
      if (s.begin <= a && b <= s.end) scale = std::max(scale, s.scale);
    at += (long long)(b - a) * (scale > 0 ? scale : gap_scale);
  }
  return to < 0 ? -at : at;
}

std::vector<int> edges_of(const std::vector<Span>& spans) {
  std::vector<int> edges{0};
  for (const Span& s : spans) edges.push_back(s.begin), edges.push_back(s.end);
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

int clamped(long long v) { return int(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); }

}  // namespace

std::vector<Rect> toolkit_rects(const std::vector<LogicalOutput>& outputs) {
  std::vector<Span> across, down;
  int smallest = INT_MAX;
  for (const LogicalOutput& o : outputs) {
    const int scale = std::max(1, o.scale);
    const Rect& r = o.logical;
    across.push_back({r.x, r.x + std::max(0, r.width), scale});
    down.push_back({r.y, r.y + std::max(0, r.height), scale});
    smallest = std::min(smallest, scale);
  }
  const std::vector<int> x_edges = edges_of(across), y_edges = edges_of(down);
  std::vector<Rect> rects;
  for (const LogicalOutput& o : outputs) {
    const int scale = std::max(1, o.scale);
    rects.push_back({clamped(stretched(across, x_edges, o.logical.x, smallest)),
                     clamped(stretched(down, y_edges, o.logical.y, smallest)), clamped((long long)o.logical.width * scale),
                     clamped((long long)o.logical.height * scale)});
  }
  return rects;
}

}  // namespace kivo::port::wayland
