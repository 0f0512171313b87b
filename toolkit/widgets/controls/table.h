// kvTable: a grid of text cells with rules, as GUIScript's "table" tag lays
// it out. Columns are as wide as their widest cell (or a cell's width=),
// at least the minimum column width; rows are one line height high. Cells
// may be centred or right-aligned, drawn as fields, check boxes, combo
// boxes, buttons or grey, take their own font and colours, span columns
// or rows, and carry rules on any side. It takes no input. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "toolkit/widgets/base/base.h"

enum class kvTableCellKind { Text, Edit, Bool, ComboBox, Button, Grey };

struct kvTableCell {
  std::string text;
  int align = 0;            // 0 left, 1 centred, 2 right
  int width = 0;            // wanted column width, 0: from the text
  kvTableCellKind kind = kvTableCellKind::Text;
  int font = -1;            // -1: the table's font
  std::vector<std::string> entries;  // the choices of a combo box cell
  int rowspan = 1, colspan = 1;
  int textColour = -1, bgColour = -1;  // -1: the table's
  bool ruleLeft = false, ruleRight = false, ruleTop = false, ruleBottom = false;
  bool covered = false;     // lies under another cell's span
};

struct kvTableStyle {
  int lineHeight = 20;
  int lineColour = 0x808080;
  int minColWidth = 0;      // 0: 20
  bool threeDFrame = false, thickFrame = false, border = false;
  int textColour = 0x000000;
};

class kvTable : public kvControl {
 public:
  kvTable();
  ~kvTable();

  // An empty grid: 1 to 1000 columns, at least 1 row and at most 100000
  // cells (rows beyond are dropped).
  void setup(int columns, int rows, const kvTableStyle& style);
  kvTableCell* cell(int row, int column);
  // Works out the column widths and spans, attaches to the current host at
  // (x, y), registers and draws.
  void place(int x, int y);
  void destroy();
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int columnWidth(int column) const;
  int right() const { return x + width; }
  void draw();

  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);

  kvTableStyle style;

 private:
  int frame() const;
  int column_x(int column) const;  // relative to the control
  void draw_cell(int row, int column);

  int columns_ = 0, rows_ = 0;
  std::vector<kvTableCell> cells_;
  std::vector<int> widths_;
};
