#include "ticker/control/settings_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/control/quick_style.h"
#include "ticker/core/state.h"
#include "ticker/core/write_failure.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/xbase/xbase.h"

namespace {

constexpr int kRecords = 50;
constexpr int kFields = 8;       // c0 label, c1..c6 values, c7 blank
constexpr int kCellLength = 250;  // the table's fields are one byte wider
constexpr int kPerformanceRecord = 24;
constexpr int kPerformanceMarker = 99;
constexpr int kDarkenBias = 256;  // darkening values are stored with this added

// How a cell holds its value.
enum class Cell {
  Int,          // "%d"
  Flag,         // "%d", any non-zero number reads as 1
  Hex,          // "%06x"
  HexOrEmpty,   // "%06x", -1 written as an empty cell
  Text,         // as it is
  Darken,       // "%d" with kDarkenBias added
  Divider,      // ".%s." so that leading and trailing blanks survive
  Marker,       // the constant kPerformanceMarker
};

using IntField = int TickerSettingsRecord::*;
using TextField = std::string TickerSettingsRecord::*;

struct CellSpec {
  int record;
  int field;
  Cell kind;
  IntField number = nullptr;
  TextField text = nullptr;
};

using R = TickerSettingsRecord;

CellSpec I(int r, int f, IntField m) { return {r, f, Cell::Int, m, nullptr}; }
CellSpec F(int r, int f, IntField m) { return {r, f, Cell::Flag, m, nullptr}; }
CellSpec H(int r, int f, IntField m) { return {r, f, Cell::Hex, m, nullptr}; }
CellSpec HE(int r, int f, IntField m) { return {r, f, Cell::HexOrEmpty, m, nullptr}; }
CellSpec T(int r, int f, TextField m) { return {r, f, Cell::Text, nullptr, m}; }
CellSpec D(int r, int f, IntField m) { return {r, f, Cell::Darken, m, nullptr}; }

// Every value cell of the table, by record and field.
const std::vector<CellSpec>& CellMap() {
  static const std::vector<CellSpec> map = {
      T(0, 1, &R::fontSpec), F(0, 2, &R::antialias),
      H(1, 1, &R::textColor), H(1, 2, &R::backgroundColor), H(1, 3, &R::extraColor1), H(1, 4, &R::extraColor2),
      H(1, 5, &R::textColor2), H(1, 6, &R::backgroundColor2),
      I(2, 1, &R::lineX), I(2, 2, &R::lineY), I(2, 3, &R::lineWidth), I(2, 4, &R::glyphHeight),
      I(3, 1, &R::frameWidth), H(3, 2, &R::frameColor), I(3, 3, &R::yOffset), I(3, 4, &R::frameStyle),
      I(4, 1, &R::speed),
      F(5, 1, &R::windowOnStart),
      F(6, 1, &R::checkForUpdates),
      F(7, 1, &R::alwaysOnTop), F(7, 2, &R::fullScreen), F(7, 3, &R::resizeDesktop), F(7, 4, &R::overScreensaver),
      F(7, 5, &R::fixTop), F(7, 6, &R::fixBottom),
      F(8, 1, &R::autostart), I(8, 2, &R::startDelay),
      F(9, 1, &R::customMessages),
      {10, 1, Cell::Divider, nullptr, &R::dividerText}, HE(10, 2, &R::dividerColor),
      F(11, 1, &R::stayOnDesktop),
      F(12, 1, &R::dontLog),
      F(13, 1, &R::passwordOn), T(13, 2, &R::password), F(13, 3, &R::denyHide),
      I(14, 1, &R::closeAction),
      I(15, 1, &R::checkInterval), F(15, 2, &R::checkOn), H(15, 3, &R::checkColor),
      F(16, 1, &R::hour24),
      F(17, 1, &R::serverMode), F(17, 2, &R::clientMode), T(17, 3, &R::shareFolder),
      F(18, 1, &R::dontStopMouse), F(18, 2, &R::ignoreMouse),
      F(19, 1, &R::start2ndLine),
      F(20, 1, &R::getQuotes), I(20, 2, &R::quotesInterval), H(20, 3, &R::quotesColor1), H(20, 4, &R::quotesColor2),
      F(21, 1, &R::showDescription), I(21, 2, &R::maxNews), F(21, 3, &R::showTitle), HE(21, 4, &R::titleColor),
      F(22, 1, &R::bgImageOn), T(22, 2, &R::bgImageFile), I(22, 3, &R::bgImageX), I(22, 4, &R::bgImageY),
      I(23, 1, &R::language),
      F(24, 1, &R::gdiMode), I(24, 2, &R::syncLine), {24, 3, Cell::Marker, nullptr, nullptr},
      I(25, 1, &R::textModeTab), F(25, 2, &R::dividerOn),
      I(26, 1, &R::imageMode), I(26, 2, &R::imageModeSpare2), I(26, 3, &R::imageModeSpare3),
      I(26, 4, &R::imageModeSpare4),
      F(27, 1, &R::slideShow), I(27, 2, &R::slideX), I(27, 3, &R::slideY), I(27, 4, &R::slideWidth),
      I(27, 5, &R::slideHeight),
      I(28, 1, &R::shadowX), I(28, 2, &R::shadowY), F(28, 3, &R::shadowColorFixed), D(28, 4, &R::shadowDarken),
      H(28, 5, &R::shadowColor),
      I(29, 1, &R::logoMode), T(29, 2, &R::logoFile),
      F(30, 1, &R::dividerImage), T(30, 2, &R::dividerImageFile), I(30, 3, &R::dividerImageSize),
      F(31, 1, &R::remoteOn), T(31, 2, &R::remotePath),
      I(32, 1, &R::outlineWidth), F(32, 2, &R::outlineColorFixed), D(32, 3, &R::outlineDarken),
      H(32, 4, &R::outlineColor),
      I(33, 1, &R::displayIndex),
      F(34, 1, &R::updateFast), F(34, 2, &R::updateFastOnce), F(34, 3, &R::updateFastSpare),
      F(35, 1, &R::webfileOn), T(35, 2, &R::webfileName),
      T(36, 1, &R::startFile),
      I(37, 1, &R::messageMode), F(37, 2, &R::notifyFirstSource),
      I(38, 1, &R::hideRunMinutes), I(38, 2, &R::hidePauseMinutes), I(38, 3, &R::hideStartHour),
      I(38, 4, &R::hideStartMinute),
      T(39, 1, &R::tickerName), F(39, 2, &R::nameAndGroups), T(39, 3, &R::networkFolder), I(39, 4, &R::groupFlags),
      I(39, 5, &R::messageExpiry), I(39, 6, &R::receiverMode),
  };
  return map;
}

// The group labels in c0. Record 13 has none; records 40 to 49 stay blank.
constexpr const char* kLabels[40] = {
    "Font", "Textcolor", "Coordinates", "Border/Offset", "Speed", "WindowOnStart", "CheckForUpdates",
    "AlwaysOnTop/Fullscreen", "Autostart", "CustomMessages", "Divider", "StayOnDesktop", "DontLog", "",
    "DontAskIfCloseOrQuit", "Check4NewFeedsInterval", "24h-format", "Network", "DontStopMouse", "Start2ndline",
    "GetQuotes", "ShowDescription", "BGImage", "Language", "Performance", "TextMode", "ImageMode", "DiaShow",
    "Shadow", "Logo", "Divider", "Remote", "CharRand", "DisplayIndex", "UpdateFast", "Webfile", "StartFile",
    "TextMode", "AutoAusblenden", "Netzwerk"};
// A table is accepted when its first label contains this.
constexpr const char* kFirstLabel = "Font";

constexpr int kColourMask = 0xFFFFFF;

std::string Decimal(int value) { return std::to_string(value); }

std::string Hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%06x", unsigned(value) & unsigned(kColourMask));
  return text;
}

// The texts a record puts into its cells, indexed [record * kFields + field].
std::vector<std::string> CellTexts(const TickerSettingsRecord& s) {
  std::vector<std::string> cells(size_t(kRecords) * kFields);
  for (int r = 0; r < int(std::size(kLabels)); ++r) cells[size_t(r) * kFields] = kLabels[r];
  for (const CellSpec& c : CellMap()) {
    std::string& cell = cells[size_t(c.record) * kFields + size_t(c.field)];
    switch (c.kind) {
      case Cell::Int: cell = Decimal(s.*c.number); break;
      case Cell::Flag: cell = Decimal(s.*c.number ? 1 : 0); break;
      case Cell::Hex: cell = Hex(s.*c.number); break;
      case Cell::HexOrEmpty: cell = s.*c.number == -1 ? "" : Hex(s.*c.number); break;
      case Cell::Text: cell = s.*c.text; break;
      case Cell::Darken: cell = Decimal(s.*c.number + kDarkenBias); break;
      case Cell::Divider: cell = "." + s.*c.text + "."; break;
      case Cell::Marker: cell = Decimal(kPerformanceMarker); break;
    }
  }
  return cells;
}

// Decimal conversion: leading blanks, a sign, digits; anything else reads 0.
int ReadDecimal(const std::string& text) {
  const char* p = text.c_str();
  char* end = nullptr;
  long long value = std::strtoll(p, &end, 10);
  if (end == p) return 0;
  return int(std::clamp<long long>(value, -2147483647LL, 2147483647LL));
}

int ReadHex(const std::string& text) {
  const char* p = text.c_str();
  char* end = nullptr;
  unsigned long long value = std::strtoull(p, &end, 16);
  if (end == p || text.find('-') != std::string::npos) return 0;
  return int(value & kColourMask);
}

// Reads one cell into the record, with the load rules that belong to the
// cell alone; rules that involve several cells follow in ReadTable.
void ReadCell(const CellSpec& c, const std::string& text, TickerSettingsRecord& s) {
  switch (c.kind) {
    case Cell::Int: s.*c.number = ReadDecimal(text); break;
    case Cell::Flag: s.*c.number = ReadDecimal(text) != 0; break;
    case Cell::Hex: s.*c.number = ReadHex(text); break;
    case Cell::HexOrEmpty: s.*c.number = text.empty() ? -1 : ReadHex(text); break;
    case Cell::Text: s.*c.text = text; ClipSettingsText(s.*c.text); break;
    case Cell::Darken: s.*c.number = ReadDecimal(text) - kDarkenBias; break;
    case Cell::Divider: {
      std::string inner = text.empty() ? ".   +++   ." : text;
      inner = inner.size() >= 2 ? inner.substr(1, inner.size() - 2) : std::string();
      ClipSettingsText(inner);
      s.*c.text = inner;
      break;
    }
    case Cell::Marker: break;
  }
}

void ReadTable(kvXBase& table, TickerSettingsRecord& s) {
  auto cell = [&table](int record, int field) { return table.read(record, field); };
  for (const CellSpec& c : CellMap()) ReadCell(c, cell(c.record, c.field), s);

  if (cell(1, 5).size() < 3) s.textColor2 = s.textColor;
  if (cell(1, 6).size() < 3) s.backgroundColor2 = s.backgroundColor;
  if (s.extraColor1 == 0 && s.extraColor2 == 0) {
    const TickerSettingsRecord defaults;
    s.extraColor1 = defaults.extraColor1;
    s.extraColor2 = defaults.extraColor2;
  }
  if (cell(15, 3).empty()) s.checkColor = 0xFF0000;
  if (cell(21, 4).size() < 3) s.titleColor = -1;
  if (s.glyphHeight == 0) s.glyphHeight = 37;
  if (s.speed > 20) s.speed /= 5;
  if (s.checkInterval == 0) s.checkInterval = 60;
  if (s.slideWidth == 0) s.slideWidth = 100;
  if (s.slideHeight == 0) s.slideHeight = 100;
  if (s.dividerImageSize == 0) s.dividerImageSize = 100;
  if (s.shareFolder.empty()) s.shareFolder = ".";
  if (table.readint(kPerformanceRecord, 3) != kPerformanceMarker) {
    s.gdiMode = DefaultGdiMode();
    s.syncLine = -1;
  }
  if (s.dontLog) LogLine("Logfile disabled!");
}

// The first-start record: the defaults, then the first-start look.
void SetFirstStartSettings() {
  const int detectedLanguage = TickerSettings.language;
  SetDefaultSettings(TickerSettings, kvsetting("screenxs"), TickerState.main.secondInstance);
  TickerSettings.language = detectedLanguage;
  ApplyQuickStyle({.textColor = 0xC0C0FF,
                   .textColor2 = 0xC0C0FF,
                   .backgroundColor = 0x402080,
                   .backgroundColor2 = 0x402080,
                   .font = "Arial,points=24,bold",
                   .yOffset = 4,
                   .speed = 3,
                   .frameWidth = 2,
                   .frameColor = 0xFF8000,
                   .frameStyle = 1,
                   .outlineWidth = 1,
                   .outlineValue = 250,
                   .shadowValue = 100});
  TickerSettings.webfileName.clear();
  TickerSettings.webfileOn = 0;
  TickerSettings.ignoreMouse = 0;
  TickerSettings.startFile.clear();
  // A first start shows headlines at once: the default feed list begins with
  // a feed that ships with the program.
  TickerSettings.messageMode = kModeFeeds;
  TickerSettings.hideRunMinutes = TickerSettings.hidePauseMinutes = 0;
  TickerSettings.hideStartHour = TickerSettings.hideStartMinute = 0;
  TickerSettings.tickerName.clear();
  TickerSettings.nameAndGroups = 0;
  TickerSettings.groupFlags = 0;
  TickerSettings.messageExpiry = 0;
  TickerSettings.receiverMode = 0;
  TickerSettings.networkFolder = DefaultNetworkFolder();
}

// Adjustments after every load, table or not.
void AdjustAfterLoad(TickerSettingsRecord& s) {
  if (s.stayOnDesktop) s.alwaysOnTop = 0;
  s.checkForUpdates = 0;
  s.dontLog = 0;
  s.updateFastSpare = 1;
  if (s.tickerName.empty()) {
    s.tickerName = kvusername();
    ClipSettingsText(s.tickerName);
  }
  if (s.networkFolder.empty()) s.networkFolder = DefaultNetworkFolder();
  KeepSettingsInRange(s);
}

// What the table holds now, to notice changes of the record.
std::vector<std::string> storedCells;
int changedSeconds = 0;

// Copies left behind when a save was interrupted before its rename.
void DeleteInterruptedSaves(const std::string& path) { kvfile_deleteall("%s.~*.tmp", path.c_str()); }

}  // namespace

std::string SettingsFilePath() {
  const std::string& name = TickerCommandLine().settingsName;
  return InAppData(name.empty() ? kSettingsFileName : name);
}

void LoadSettings() {
  const std::string path = SettingsFilePath();
  if (!TickerState.main.slaveMode) DeleteInterruptedSaves(path);
  for (int attempt = 0;; ++attempt) {
    LogLine("load settings from %s", path.c_str());
    kvXBase table;
    const bool opened = table.open(path);
    if (!opened && !kvfile_exists(path.c_str())) {
      LogLine("could not open settings");
      SetFirstStartSettings();
      break;
    }
    if (opened) LogLine("settings opened");
    // An empty or unreadable table (a save cut off by a power failure) is
    // as damaged as one with foreign content.
    if (!opened || table.read(0, 0).find(kFirstLabel) == std::string::npos) {
      LogLine("settings invalid");
      table.close();
      // Kept for a look rather than deleted: the user's settings may be in it.
      const std::string bad = path + kBadSettingsSuffix;
      if (std::rename(path.c_str(), bad.c_str()) != 0) std::remove(path.c_str());
      if (attempt == 0) continue;
      SetFirstStartSettings();  // the file could be neither moved nor deleted
      break;
    }
    ReadTable(table, TickerSettings);
    break;
  }
  AdjustAfterLoad(TickerSettings);
  storedCells = CellTexts(TickerSettings);
  changedSeconds = 0;
}

bool SaveSettings() {
  if (TickerState.main.slaveMode) return true;
  const std::string path = SettingsFilePath();
  LogLine("save settings: %s", path.c_str());
  const std::vector<std::string> cells = CellTexts(TickerSettings);
  kvXBase table;
  bool ok = table.create(path, kRecords, kFields, kCellLength);
  if (ok) {
    for (int r = 0; r < kRecords; ++r)
      for (int f = 0; f < kFields; ++f) {
        const std::string& text = cells[size_t(r) * kFields + size_t(f)];
        if (!text.empty()) table.writetext(r, f, text);
      }
    ok = table.close();
  }
  if (!ok) {
    LogLine("!!!Could not save settings: %s", WriteErrorText(kvfile_last_error()).c_str());
    ShowWriteFailure(path);
    return false;
  }
  LogLine("settings created: %s", path.c_str());
  storedCells = cells;
  changedSeconds = 0;
  return true;
}

void SaveSettingsWhenChanged() {
  if (TickerState.main.slaveMode) return;
  if (CellTexts(TickerSettings) == storedCells) {
    changedSeconds = 0;
    return;
  }
  if (++changedSeconds >= kSettingsSaveDelaySeconds) SaveSettings();
}
