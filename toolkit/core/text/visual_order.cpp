#include "toolkit/core/text/visual_order.h"

#include <algorithm>
#include <iterator>

namespace kivo {

std::vector<int> VisualOrder(const std::vector<uint8_t>& levels) {
  std::vector<int> order(levels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::vector<uint8_t> level(levels.size());
  uint8_t highest = 0, lowestOdd = kBidiLevelMax + 1;
  for (size_t i = 0; i < levels.size(); ++i) {
    level[i] = std::min(levels[i], kBidiLevelMax);
    highest = std::max(highest, level[i]);
    if (level[i] & 1) lowestOdd = std::min(lowestOdd, level[i]);
  }
  for (int l = highest; l >= int(lowestOdd); --l) {
    for (size_t i = 0; i < level.size();) {
      if (level[i] < l) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < level.size() && level[end] >= l) ++end;
      std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(end));
      std::reverse(level.begin() + std::ptrdiff_t(i), level.begin() + std::ptrdiff_t(end));
      i = end;
    }
  }
  return order;
}

char32_t MirroredCharacter(char32_t c) {
  // Pairs of the Basic Latin, Latin-1, punctuation and mathematical blocks
  // that news text uses; each pair names both partners.
  static constexpr char32_t kPairs[][2] = {
      {U'(', U')'},           {U'<', U'>'},           {U'[', U']'},           {U'{', U'}'},
      {U'\u00AB', U'\u00BB'}, {U'\u2039', U'\u203A'}, {U'\u2045', U'\u2046'}, {U'\u207D', U'\u207E'},
      {U'\u208D', U'\u208E'}, {U'\u2264', U'\u2265'}, {U'\u2208', U'\u220B'}, {U'\u2329', U'\u232A'},
      {U'\u27E8', U'\u27E9'}, {U'\u3008', U'\u3009'}, {U'\u300A', U'\u300B'}, {U'\u300C', U'\u300D'},
      {U'\u300E', U'\u300F'}, {U'\u3010', U'\u3011'}, {U'\uFF08', U'\uFF09'}, {U'\uFF3B', U'\uFF3D'},
      {U'\uFF5B', U'\uFF5D'}, {U'\uFF1C', U'\uFF1E'}};
  for (const auto& pair : kPairs) {
    if (c == pair[0]) return pair[1];
    if (c == pair[1]) return pair[0];
  }
  return c;
}

}  // namespace kivo
