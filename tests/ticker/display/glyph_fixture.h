// The glyph tests' common start: a 12-point Arial in one green on dark blue,
// no antialiasing, the program's folders and the font cache in `folder`, no
// code table and no fonts loaded yet.
#pragma once

#include <string>

#include "ticker/core/code_table.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/glyph_cache.h"

inline void StartWithPlainGlyphs(const std::string& folder) {
  TickerSettings = TickerSettingsRecord{};
  TickerSettings.fontSpec = "Arial,points=12";
  TickerSettings.antialias = 0;
  TickerSettings.gdiMode = 0;
  TickerSettings.textColor = TickerSettings.textColor2 = 0x00FF00;
  TickerSettings.backgroundColor = TickerSettings.backgroundColor2 = 0x000040;
  TickerState.line.scrollSuspended = false;
  ResolveFolders(ParseTickerOptions({"-AppDir=" + folder, "-FontDir=" + folder}));
  ForgetCodeTable();
  ClearFonts();
}
