#include "ticker/core/code_table.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "ticker/core/character_codes.h"
#include "ticker/core/ticker_text.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/text/text.h"

namespace {

struct WideEntry {
  uint32_t character = 0;  // 0: free (or a run)
  std::u32string run;      // a run shaped as one glyph (never saved)
  uint32_t lastText = 0;   // the last text that used the entry
  uint32_t serial = 0;     // moves whenever the entry gets another character
};

struct CodeTable {
  bool loaded = false;
  bool changed = false;        // the wide table differs from its file
  bool classicDirty = false;   // "cfont/codetab" must be written empty
  bool fullLogged = false;     // "code table full" said for this text
  uint32_t text = 1;           // the text being built (entries of it and later stay)
  uint32_t serials = 0;
  // Entries up to the highest one ever used; those beyond are free. Most
  // texts need none, so the table costs nothing until the first one does.
  std::vector<WideEntry> entries;
  std::unordered_map<uint32_t, int> index;  // character -> entry
  std::map<std::u32string, int> runs;       // run -> entry
};

CodeTable table;

uint32_t Le32(const std::string& bytes, size_t i) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// An earlier version's table: its characters are in the cached strips, which
// this version reads as code page 1252. Those strips go; the table is
// written back empty.
void CheckClassicTable() {
  std::string bytes;
  if (!kvfile_read(bytes, InFontDir(kCodeTableFile).c_str())) {
    table.classicDirty = true;  // written so that an earlier version finds it
    return;
  }
  const size_t count = std::min<size_t>(bytes.size() / 4, kCodeTableEntries);
  bool filled = bytes.size() != size_t(kCodeTableBytes);
  for (size_t i = 0; i < count && !filled; ++i) filled = Le32(bytes, i) != 0;
  if (!filled) return;
  LogLine("%s came from an earlier version: glyph cache rebuilt", kCodeTableFile);
  kvfile_deleteall("%s/%s/*.pcx", FontDir().c_str(), kGlyphCacheFolder);
  kvfile_deleteall("%s/%s/*.fxs", FontDir().c_str(), kGlyphCacheFolder);
  table.classicDirty = true;
}

void LoadTable() {
  if (table.loaded) return;
  table = CodeTable{};
  table.loaded = true;
  CheckClassicTable();
  std::string bytes;
  if (!kvfile_read(bytes, InFontDir(kWideCodeTableFile).c_str())) return;
  // A short file leaves the rest free; characters that are no Unicode, are
  // their own codes or come twice are dropped.
  const size_t count = std::min<size_t>(bytes.size() / 4, kWideCodes);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t u = Le32(bytes, i);
    if (u <= 0xFF || u > 0x10FFFF || kivo::core::unicode_to_cp1252(char32_t(u)) >= 0 || table.index.count(u)) continue;
    // Kept through the first text, which may be the one converted before.
    if (table.entries.size() <= i) table.entries.resize(i + 1);
    table.entries[i] = WideEntry{u, {}, table.text, ++table.serials};
    table.index[u] = int(i);
  }
}

// The entry of a wide code (a free one beyond those in memory).
const WideEntry& EntryOf(int code) {
  static const WideEntry unused;
  const size_t i = size_t(code - kCodeWideFirst);
  return i < table.entries.size() ? table.entries[i] : unused;
}

// The first free entry or the one used longest ago that belongs to no text
// since the one shown; -1 when all are in use. In memory from then on.
int EntryToReuse() {
  int best = -1;
  const int held = int(table.entries.size());
  for (int i = 0; i < held; ++i) {
    const WideEntry& e = table.entries[size_t(i)];
    if (e.character == 0 && e.run.empty()) return i;
    // The text shown is table.text - 1 while a new one is built.
    if (e.lastText + 1 >= table.text) continue;
    if (best < 0 || e.lastText < table.entries[size_t(best)].lastText) best = i;
  }
  if (held < kWideCodes) {
    table.entries.emplace_back();
    return held;
  }
  return best;
}

}  // namespace

int CodeForUnicode(uint32_t u) {
  if (u <= 255) return int(u);
  const int byte = kivo::core::unicode_to_cp1252(char32_t(u));
  if (byte >= 0) return byte;
  if (u > 0x10FFFF) return '?';
  LoadTable();
  if (auto known = table.index.find(u); known != table.index.end()) {
    table.entries[size_t(known->second)].lastText = table.text;
    return kCodeWideFirst + known->second;
  }
  const int i = EntryToReuse();
  if (i < 0) {
    if (!table.fullLogged) {
      table.fullLogged = true;
      LogLine("code table full: a text uses more than %d characters beyond code page 1252", kWideCodes);
    }
    return '?';
  }
  WideEntry& e = table.entries[size_t(i)];
  if (e.character != 0) table.index.erase(e.character);
  if (!e.run.empty()) table.runs.erase(e.run);
  e = WideEntry{u, {}, table.text, ++table.serials};
  table.index[u] = i;
  table.changed = true;
  return kCodeWideFirst + i;
}

int CodeForRun(const std::u32string& run) {
  if (run.size() == 1) return CodeForUnicode(run[0]);
  if (run.empty() || run.size() > kRunMax) return '?';
  LoadTable();
  if (auto known = table.runs.find(run); known != table.runs.end()) {
    table.entries[size_t(known->second)].lastText = table.text;
    return kCodeWideFirst + known->second;
  }
  const int i = EntryToReuse();
  if (i < 0) return '?';  // the characters stay one by one
  WideEntry& e = table.entries[size_t(i)];
  if (e.character != 0) {
    table.index.erase(e.character);
    table.changed = true;
  }
  if (!e.run.empty()) table.runs.erase(e.run);
  e = WideEntry{0, run, table.text, ++table.serials};
  table.runs[run] = i;
  return kCodeWideFirst + i;
}

const std::u32string& RunOfCode(int code) {
  static const std::u32string none;
  if (!IsWideCode(code)) return none;
  LoadTable();
  return EntryOf(code).run;
}

uint32_t UnicodeOfCode(int code) {
  if (code >= 0xFF80 && code <= 0xFFFF) code -= 0xFF00;  // bytes stored sign-extended
  if (code >= 0 && code <= 255) return code < 128 ? uint32_t(code) : uint32_t(kivo::core::cp1252_to_unicode(uint8_t(code)));
  if (!IsWideCode(code)) return 0;
  LoadTable();
  const WideEntry& e = EntryOf(code);
  // The "<" of plain text: its own entry (saved as itself), drawn as "<".
  if (e.run.empty() && e.character == uint32_t(kTextLessThan)) return '<';
  return e.run.empty() ? e.character : uint32_t(e.run[0]);
}

uint32_t WideCodeSerial(int code) {
  if (!IsWideCode(code)) return 0;
  LoadTable();
  return EntryOf(code).serial;
}

void StartCodeTableText() {
  LoadTable();
  ++table.text;
  table.fullLogged = false;
}

void TouchCode(int code) {
  if (!IsWideCode(code)) return;
  LoadTable();
  const size_t i = size_t(code - kCodeWideFirst);
  if (i >= table.entries.size()) return;  // a free entry
  WideEntry& e = table.entries[i];
  if (e.character != 0 || !e.run.empty()) e.lastText = std::max(e.lastText, table.text);
}

bool CreateFontFolder() { return kvmkdir(InFontDir(kGlyphCacheFolder).c_str()); }

void SaveCodeTable() {
  if (!table.loaded) return;
  CreateFontFolder();
  if (table.classicDirty) {
    const std::string empty(size_t(kCodeTableBytes), '\0');
    if (kvfile_write(empty.data(), InFontDir(kCodeTableFile).c_str(), empty.size()))
      table.classicDirty = false;
    else
      LogLine("could not write %s", kCodeTableFile);
  }
  if (!table.changed) return;
  std::string bytes(size_t(kWideCodes) * 4, '\0');
  for (int i = 0; i < int(table.entries.size()); ++i)
    for (int k = 0; k < 4; ++k) bytes[size_t(4 * i + k)] = char(table.entries[size_t(i)].character >> (8 * k));
  if (kvfile_write(bytes.data(), InFontDir(kWideCodeTableFile).c_str(), bytes.size()))
    table.changed = false;
  else
    LogLine("could not write %s", kWideCodeTableFile);
}

bool CodeTableChanged() { return table.loaded && (table.changed || table.classicDirty); }

void ApplyCodeTableToFonts() {
  LoadTable();
  for (int code = 128; code < 256; ++code) kvfont_setcharmap(code, code);
}

void ForgetCodeTable() { table = CodeTable{}; }
