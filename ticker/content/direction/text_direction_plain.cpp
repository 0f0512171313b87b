#include "ticker/content/text_direction.h"

bool TextDirectionAvailable() { return false; }

bool NeedsDisplayOrder(const std::u32string&) { return false; }

DisplayOrder DisplayOrderOf(const std::u32string&) { return {}; }
