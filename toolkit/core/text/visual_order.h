// Visual order of a line from the embedding levels of its characters, as
// the Unicode bidirectional algorithm reorders them (rule L2), and the
// mirrored form of a paired character shown inside right-to-left text
// (rule L4). Where a platform resolves the levels itself (DirectWrite's
// bidi analysis), these turn its answer into the order to draw.
#pragma once

#include <cstdint>
#include <vector>

namespace kivo {

// The deepest level the algorithm gives (explicit embeddings stop there).
constexpr uint8_t kBidiLevelMax = 125;

// order[k]: the index of the character drawn at place k, left to right.
// From the highest level down to the lowest odd level, every run of
// characters at that level or higher is reversed. Levels above
// kBidiLevelMax count as kBidiLevelMax.
std::vector<int> VisualOrder(const std::vector<uint8_t>& levels);

// The mirrored partner of a bracket, parenthesis or other paired character
// (its glyph is drawn at an odd level); the character itself when it has none.
char32_t MirroredCharacter(char32_t c);

}  // namespace kivo
