// The two languages of the settings window's texts: sources hold them in
// UTF-8, the toolkit's fonts draw code page 1252. Main thread only.
#pragma once

#include <string>

// The German text when german, else the English one, in code page 1252.
std::string Say(bool german, const char* english, const char* german_text);
// Whether the settings choose German.
bool GermanTexts();
