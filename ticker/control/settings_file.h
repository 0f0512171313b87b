// The settings table "vabrel_settings.dbf" in AppData: loading TickerSettings
// at start, saving it at quit and a few seconds after every change.
// Main thread only.
#pragma once

#include <string>

constexpr const char* kSettingsFileName = "vabrel_settings.dbf";
// A table that fails the label check is kept under its name plus this.
constexpr const char* kBadSettingsSuffix = ".bad";

// The table's full path: AppData + the -settings= name or kSettingsFileName.
std::string SettingsFilePath();

// Fills TickerSettings from the table, or sets the first-start defaults and
// look when there is no usable table.
void LoadSettings();

// Writes the table anew (under a temporary name, renamed into place). Does
// nothing in slave mode. False when the table could not be written.
bool SaveSettings();

// Saves when TickerSettings differs from what was last loaded or saved and
// has done so for kSettingsSaveDelaySeconds; called once a second.
void SaveSettingsWhenChanged();
constexpr int kSettingsSaveDelaySeconds = 2;
