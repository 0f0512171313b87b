#include "ticker/settings/settings_text.h"

#include "ticker/core/settings.h"
#include "toolkit/core/text/text.h"

std::string Say(bool german, const char* english, const char* german_text) {
  return kivo::core::utf8_to_cp1252(german ? german_text : english);
}

bool GermanTexts() { return TickerSettings.language == 1; }
