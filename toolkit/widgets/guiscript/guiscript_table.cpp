// GUIScript's "table" and "/table": the words between them are rows of
// comma-separated cells, built into a kvTable at the cursor.
#include <algorithm>
#include <cstring>

#include "toolkit/core/config/config.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/guiscript/guiscript_internal.h"
#include "toolkit/widgets/guiscript/guiscript_tokens.h"

namespace kivo::guiscript {

namespace {

// The text after "key=" up to the next "#", ";" or blank; empty without it.
std::string option_value(const std::string& options, const char* key) {
  const std::size_t at = options.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + std::strlen(key);
  const std::size_t end = options.find_first_of("#; ", start);
  return options.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int span(const std::string& options, const char* name) {
  const std::size_t at = options.find(name);
  if (at == std::string::npos) return 1;
  const std::size_t after = at + std::strlen(name);
  if (after < options.size() && options[after] == '=')
    return std::clamp(number(std::string_view(options).substr(after + 1)), 1, 1000);
  return 2;
}

// Cells of one line by the item-list rule ("," separates, ",," is a comma).
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  std::string rest = line, first;
  for (;;) {
    std::string next;
    const bool more = rest.find(',') != std::string::npos;
    split_first_item(rest, first, next);
    cells.push_back(first);
    if (!more || (next.empty() && rest.back() != ',')) break;
    if (next.empty()) {
      cells.emplace_back();
      break;
    }
    rest = next;
  }
  return cells;
}

// 1 + the commas with no comma beside them, not counting one at the start.
int cell_count(const std::string& line) {
  int n = 1;
  for (std::size_t i = 1; i < line.size(); ++i)
    if (line[i] == ',' && line[i - 1] != ',' && (i + 1 >= line.size() || line[i + 1] != ',')) ++n;
  return n;
}

std::vector<std::string> table_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Lines of nothing but blanks separate the markup, not rows.
    if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

void Page::open_table(const std::string& value) {
  std::string name, options;
  split_first_item(value, name, options);
  s.threeDFrame = value.find("3dframe") != std::string::npos;
  s.border = value.find("border") != std::string::npos;
  s.thickFrame = value.find("thickframe") != std::string::npos;
  s.lineHeight = std::clamp(kvcfgstr_lookup_int(value, "lineheight", 20), 1, 1000);
  s.minColWidth = std::clamp(kvcfgstr_lookup_int(value, "mincolwidth", 0), 0, 10000);
  s.lineColour = 0x808080;
  std::string colour;
  if (kvcfgstr_lookup_text(value, "linecolor", colour)) kvcfgstr_color(colour, s.lineColour);
  s.tableX = std::clamp(kvcfgstr_lookup_int(value, "x", s.x), -max_number, max_number);
  mark_first();
  s.tableEntry = claim(kvGUIKind::Table, name);
  s.tableMode = true;
  s.tableText.clear();
}

void Page::close_table() {
  if (!s.tableMode) return;
  s.tableMode = false;
  if (s.tableEntry < 0) return;
  const std::vector<std::string> lines = table_lines(s.tableText);
  int rows = 0, columns = 1;
  for (const std::string& line : lines) {
    if (line[0] == '-') continue;
    ++rows;
    columns = std::max(columns, cell_count(line));
  }
  kvTableStyle style;
  style.lineHeight = s.lineHeight;
  style.lineColour = s.lineColour;
  style.minColWidth = s.minColWidth;
  style.threeDFrame = s.threeDFrame;
  style.thickFrame = s.thickFrame;
  style.border = s.border;
  style.textColour = s.textColour;
  kvcontrol_setdefaultfont(s.currentFont);
  auto table_control = std::make_shared<kvTable>();
  table_control->setup(columns, std::max(1, rows), style);
  int row = 0;
  for (const std::string& line : lines) {
    const std::vector<std::string> cells = cells_of(line);
    if (line[0] == '-') {
      // A separator line: rules under the previous row (over the first).
      for (std::size_t c = 0; c < cells.size(); ++c) {
        if (cells[c].empty() || cells[c][0] != '-') continue;
        if (kvTableCell* k = table_control->cell(row > 0 ? row - 1 : 0, int(c)))
          (row > 0 ? k->ruleBottom : k->ruleTop) = true;
      }
      continue;
    }
    for (std::size_t c = 0; c < cells.size(); ++c) {
      kvTableCell* k = table_control->cell(row, int(c));
      if (!k) break;
      std::string text = cells[c];
      if (!text.empty() && text[0] == '|') k->ruleLeft = true, text.erase(0, 1);
      if (!text.empty() && text.back() == '|') k->ruleRight = true, text.pop_back();
      const std::size_t hash = text.find('#');
      const std::string options = hash == std::string::npos ? std::string() : text.substr(hash + 1);
      k->text = text.substr(0, hash);
      if (options.empty()) continue;
      if (options.find("center") != std::string::npos) k->align = 1;
      if (options.find("right") != std::string::npos) k->align = 2;
      k->width = std::clamp(number(option_value(options, "width=")), 0, 10000);
      if (options.find("edit") != std::string::npos) k->kind = kvTableCellKind::Edit;
      else if (options.find("bool") != std::string::npos) k->kind = kvTableCellKind::Bool;
      else if (options.find("combobox") != std::string::npos) k->kind = kvTableCellKind::ComboBox;
      else if (options.find("button") != std::string::npos) k->kind = kvTableCellKind::Button;
      else if (options.find("grey") != std::string::npos) k->kind = kvTableCellKind::Grey;
      const std::string font_name = option_value(options, "font=");
      if (!font_name.empty()) k->font = font_named(font_name, -1);
      if (options.find("bold") != std::string::npos) k->font = s.boldFont;
      const std::string entries = option_value(options, "entries=");
      if (!entries.empty()) kvcfgstr_list(entries, k->entries, 1000);
      k->rowspan = span(options, "rowspan");
      k->colspan = span(options, "colspan");
      const std::string text_colour = option_value(options, "textcolor=");
      if (!text_colour.empty()) kvcfgstr_color(text_colour, k->textColour);
      const std::string back = option_value(options, "bgcolor=");
      if (!back.empty()) kvcfgstr_color(back, k->bgColour);
    }
    ++row;
  }
  table_control->place(s.tableX, s.y);
  s.y = table_control->y + table_control->height;
  table[std::size_t(s.tableEntry)].control = std::move(table_control);
  s.tableEntry = -1;
}

}  // namespace kivo::guiscript
