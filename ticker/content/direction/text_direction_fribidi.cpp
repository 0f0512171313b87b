#include <fribidi.h>

#include "ticker/content/text_direction.h"

bool TextDirectionAvailable() { return true; }

bool NeedsDisplayOrder(const std::u32string& line) {
  for (char32_t c : line)
    if (c >= 0x590 && FRIBIDI_IS_RTL(fribidi_get_bidi_type(c))) return true;
  return false;
}

DisplayOrder DisplayOrderOf(const std::u32string& line) {
  DisplayOrder out;
  if (line.empty() || line.size() > 1000000) return out;
  const auto n = FriBidiStrIndex(line.size());
  std::vector<FriBidiChar> chars(line.begin(), line.end());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  std::vector<FriBidiArabicProp> joining(line.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_LTR;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) return out;
  fribidi_get_joining_types(chars.data(), n, joining.data());
  fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAG_SHAPE_ARAB_PRES;
  fribidi_shape(flags, levels.data(), n, joining.data(), chars.data());
  std::vector<FriBidiStrIndex> map(line.size());
  for (FriBidiStrIndex i = 0; i < n; ++i) map[size_t(i)] = i;
  if (fribidi_reorder_line(flags, types.data(), n, 0, base, levels.data(), chars.data(), map.data()) == 0) return out;
  out.order.assign(map.begin(), map.end());
  out.shown.assign(chars.begin(), chars.end());
  return out;
}
