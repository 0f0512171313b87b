#include "ticker/display/code_table.h"

#include <string>

#include "ticker/content/character_codes.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/display/glyph_cache.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"

namespace {

struct CodeTable {
  bool loaded = false;
  bool changed = false;
  bool reset = false;
  uint32_t entries[kCodeTableEntries] = {};
};

CodeTable table;

std::string TablePath() { return InFontDir(kCodeTableFile); }

void LoadTable() {
  if (table.loaded) return;
  table = CodeTable{};
  table.loaded = true;
  std::string bytes;
  if (!kvfile_read(bytes, TablePath().c_str())) {
    // Missing: start with an empty table and write it so the file exists.
    CreateFontFolder();
    table.changed = true;
    SaveCodeTable();
    return;
  }
  // A short file leaves the rest empty; characters beyond Unicode are dropped.
  const size_t count = std::min<size_t>(bytes.size() / 4, kCodeTableEntries);
  for (size_t i = 0; i < count; ++i) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
    const uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    table.entries[i] = u <= 0x10FFFF ? u : 0;
  }
}

}  // namespace

int CodeForUnicode(uint32_t u) {
  if (u <= 255) return int(u);
  // The "<" of plain text: its own code, drawn as "<".
  if (u == kTextLessThan) u = '<';
  LoadTable();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kCodeTableEntries; ++i)
      if (table.entries[i] == u) return 128 + i;
    for (int i = 0; i < kCodeTableEntries; ++i) {
      if (table.entries[i] != 0) continue;
      table.entries[i] = u;
      table.changed = true;
      return 128 + i;
    }
    // Full: start afresh; the fonts drawn so far no longer match.
    for (uint32_t& e : table.entries) e = 0;
    table.changed = true;
    table.reset = true;
    LogLine("code table full, cleared");
  }
  return 128;
}

void SaveCodeTable() {
  if (!table.loaded || !table.changed) return;
  unsigned char bytes[kCodeTableBytes];
  for (int i = 0; i < kCodeTableEntries; ++i)
    for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<unsigned char>(table.entries[i] >> (8 * k));
  CreateFontFolder();
  if (kvfile_write(bytes, TablePath().c_str(), sizeof bytes))
    table.changed = false;
  else
    LogLine("could not write %s", kCodeTableFile);
}

bool CodeTableChanged() { return table.loaded && table.changed; }

bool TakeCodeTableReset() {
  const bool reset = table.reset;
  table.reset = false;
  return reset;
}

uint32_t CodeTableEntry(int i) {
  LoadTable();
  return i >= 0 && i < kCodeTableEntries ? table.entries[i] : 0;
}

void ApplyCodeTableToFonts() {
  LoadTable();
  for (int i = 0; i < kCodeTableEntries; ++i)
    kvfont_setcharmap(128 + i, table.entries[i] ? int(table.entries[i]) : 128 + i);
}

void ForgetCodeTable() { table = CodeTable{}; }
