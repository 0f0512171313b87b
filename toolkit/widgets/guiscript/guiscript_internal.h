// The layout engine behind kvGUIScript: the layout state of one page and
// the code that walks the markup. Shared by the guiscript_*.cpp sources.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/widgets/guiscript/guiscript.h"

struct kvGUIScript::Layout {
  int x = 10, y = 10;
  int leftBorder = 10;
  int rightBorder = 20;
  int bottomBorder = 10;
  int lineOffset = 0;
  int normalFont = -1, boldFont = -1, currentFont = -1;
  std::string fontName = "Arial16";
  int textColour = 0x000000;
  int backgroundColour = -1;  // -1 until a tag sets one: the page keeps its own background
  int linkColour = 0x000080, linkBackground = 0xFFFFFF, linkHighlight = 0x0000FF, linkActive = 0x800080;
  bool centreMode = false;
  std::string centreText;
  bool tableMode = false;
  std::string tableText;
  int tableEntry = -1;
  bool threeDFrame = false, thickFrame = false, border = false;
  int lineHeight = 20, minColWidth = 0, lineColour = 0x808080, tableX = 0;
  int firstY = -1;
  std::size_t claimed = 0;        // entries taken (they are taken in order)
  bool overflowReported = false;  // a buffer limit was met during this layout
  // The drawing target the page was laid out into.
  kvcallback target = nullptr;
  intptr_t targetObject = 0;
};

namespace kivo::guiscript {

// The font a name stands for (a loaded font's alias or a built-in short
// name such as "6x13"); fallback when there is none.
int font_named(const std::string& name, int fallback);

// Leading hexadecimal digits as 0xRRGGBB; colour unchanged without any.
void hex_colour(const std::string& text, int& colour);

// Kind rules of the access operations and the event identification.
bool takes_part_in_control_events(kvGUIKind k);
bool takes_part_in_input_events(kvGUIKind k);

// One layout pass over a page's text.
class Page {
 public:
  Page(kvGUIScript::Layout& state, std::vector<kvGUIEntry>& table, kvGUIScript& owner)
      : s(state), table(table), owner(owner) {}
  void run(std::string_view text);

  // ---- Drawing target and measures ----
  int page_width() const;
  int page_height() const;
  int line_height() const;
  void select(int font) const;
  int text_width(const std::string& text, int font) const;
  void draw_text(int x, int y, int colour, const std::string& text, int font) const;
  void mark_first();

  // ---- Text ----
  void word(std::string_view w);
  void break_line();
  void clamp_x();
  void close_centre();

  // ---- Tags ----
  void tag(std::string_view text);
  // Keeps the cursor within +-max_number after every tag and word.
  void clamp_cursor();
  void font(const std::string& name);
  void step_font(bool bigger);
  void set_x(const std::string& v);
  void set_y(const std::string& v);
  void left_border(const std::string& v);
  void hline();
  void background(const std::string& v);
  void fillrect(const std::string& v);
  void draw_char(const std::string& v);
  void draw_achar(const std::string& v);
  void save_point(kvGUIKind kind, const std::string& name, int value);
  void restore_point(const std::string& name, bool horizontal);
  void standard_view(const std::string& name);

  // ---- Controls ----
  int claim(kvGUIKind kind, const std::string& name);
  void ensure_room();
  void control(kvGUIKind kind, const std::string& value);
  void link(const std::string& value);

  // ---- Pictures ----
  void image(const std::string& value);
  void image_xpm(const std::string& value);
  void memimage(const std::string& value);
  void bullet(const std::string& value);

  // ---- Tables ----
  void open_table(const std::string& value);
  void close_table();

  void report_overflow(const char* what);

  kvGUIScript::Layout& s;
  std::vector<kvGUIEntry>& table;
  kvGUIScript& owner;
};

}  // namespace kivo::guiscript
