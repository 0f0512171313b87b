// Area config: configuration strings (escaping, splitting, keyword groups), geometry, the font= look-up.
// May call text, environment (colour names), pixmap (format names) and font (which defines the look-up).
//
// Threads: the toolkit's (entry) thread; colour names and fonts come from its tables.
#pragma once

#include "toolkit/core/config/cfgstr.h"
#include "toolkit/core/config/cfgstr_fontlookup.h"
#include "toolkit/core/config/cfgstr_groups.h"
#include "toolkit/core/config/geometry.h"
