// Widgets folder guiscript: the GUIScript engine (markup laid out into a page with live controls), the pictures
// markup names by number, and the HTML conversion of help pages into markup.
// May include base, controls and views.
//
// kvGUIScript: lays out GUIScript markup (a dialog page written as text with
// tags) into the current drawing target, creates the controls its tags name,
// keeps them in a table under those names, and gives the application access
// to them by name and tells it which named control an event code came from.
// Main thread only.
//
// Markup: words are laid out like a document (wrapping at the page width
// less rightBorder); tags in angle brackets move the layout cursor, change
// fonts and colours, draw rules, images and rectangles, and create controls
// at the cursor ("<button=btOK,OK,xs=30%>"). A tag's value is an item list:
// the first item is the control's name, the rest its configuration string.
// See docs/guiscript.md for the tag table.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/runtime/runtime.h"
#include "toolkit/widgets/guiscript/guiscript_images.h"
#include "toolkit/widgets/guiscript/html_convert.h"

class kvControl;

// The kinds of control entries.
enum class kvGUIKind {
  Unused, Button, Link, SwitchButton, CheckBox, ListBox, LineInput, UpDownControl, Slide, ComboBox, ProgressBar,
  TabBar, View, Terminal, Editor, RTFEditor, Table, YPoint, XPoint,
};
// "button", "link", ..., "ypoint", "xpoint".
const char* kvguikind_name(kvGUIKind kind);

constexpr int kvguiscript_table_step = 100;

// Pages laid out now (their controls may draw with the pages' fonts): a
// program that unloads the font families (kvfont_unloadfamilies) waits for
// none.
int kvguiscript_pages_laid_out();
constexpr int kvguiscript_name_max = 44;
constexpr int kvguiscript_centre_max = 2000;
constexpr int kvguiscript_tabletext_max = 50000;
constexpr int kvguiscript_fontname_max = 999;

struct kvGUIEntry {
  bool inUse = false;
  std::shared_ptr<kvControl> control;  // none for "ypoint" and "xpoint"
  int saved = 0;                        // the coordinate of a "ypoint" or "xpoint"
  std::string name;                     // at most kvguiscript_name_max characters
  kvGUIKind kind = kvGUIKind::Unused;
};

class kvGUIScript {
 public:
  kvGUIScript();
  // Initialises, then lays out the markup formatted with the arguments.
  explicit kvGUIScript(const char* markup, ...);
  ~kvGUIScript();
  kvGUIScript(const kvGUIScript&) = delete;
  kvGUIScript& operator=(const kvGUIScript&) = delete;

  // Clears the previous page, formats the markup printf-style ("50%," and
  // "50%>" stay per cents) and lays it out. Returns y at the end (also
  // lastY); an empty markup returns 0.
  int layout(const char* markup, ...);
  int vlayout(const char* markup, va_list args);
  // Lays out the markup as it stands (no formatting) with the colour scheme
  // switched to "grey" while the controls are created.
  int layoutGrey(const char* markup);
  // Destroys the page's controls, releases the table and paints the page's
  // band with the background colour.
  void clear();

  // ---- Event identification ----
  // True when the code is the primary code of the control named so (kinds
  // button, link, switchbutton, checkbox, terminal, view, listbox, tabbar,
  // slide, updowncontrol, lineinput, combobox).
  bool isControlEvent(int code, const char* name) const;
  // The same with the input code (codes[14]) of a listbox, lineinput, editor
  // or rtfeditor.
  bool isInputEvent(int code, const char* name) const;
  // The name of the first entry the code belongs to; false when none.
  bool nameOfControlEvent(int code, std::string& name) const;
  bool nameOfInputEvent(int code, std::string& name) const;

  // ---- Access by name ----
  // Each takes the first entry of the name whose kind supports the
  // operation; without one the result is false, 0 or nothing.
  kvControl* find(const char* name) const;
  kvGUIKind kindOf(const char* name) const;
  bool getText(const char* name, std::string& text) const;
  int getValue(const char* name) const;
  bool setText(const char* name, const char* text);
  bool setValue(const char* name, int value);
  bool clearText(const char* name);
  bool hasFocus(const char* name) const;
  bool focus(const char* name);
  // Act on every entry of the name.
  void disable(const char* name);
  void enable(const char* name);
  // Opens the link's "url=" target, or its label, with the desktop's opener.
  bool openLink(const char* name);

  // ---- State ----
  int lastY = 0;
  bool laidOut = false;
  const std::vector<kvGUIEntry>& entries() const { return table_; }
  // The layout state of the page (guiscript_internal.h).
  struct Layout;

 private:
  void init_state();
  int run(const std::string& text);
  const kvGUIEntry* first_with(const char* name, bool (*supports)(kvGUIKind)) const;
  bool name_of(int code, int code_index, bool (*takes_part)(kvGUIKind), std::string& name) const;
  void release(bool repaint);
  bool target_is_own_view() const;

  std::unique_ptr<Layout> state_;
  std::vector<kvGUIEntry> table_;
  bool destroying_ = false;
};
