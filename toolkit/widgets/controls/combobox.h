// kvComboBox: a one-line field showing one of its entries, with a button
// that drops the list of entries down below the field. Entry thread only.
//
// Configuration: position and width (the natural height is the font's
// line height + 4), border, font, nofocus, grey, colours, "entries=" or
// "contents=" (separated by "|"; at most 300 entries of at most 59
// characters), "start=N" (the entry shown first), "nobutton" (no drop-down
// button), "right"/"align=right"/"rightaligned" (the text flush right).
//
// A click on the field or Enter opens the list; a click or Enter in it
// chooses an entry, Escape or a click elsewhere closes it unchanged. With
// the list closed, Up and Down and the wheel choose the previous or next
// entry at once. Codes: codes[0] after every choice by the user (also of
// the entry already shown, from the open list).
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "toolkit/widgets/base/base.h"

constexpr int kvcombobox_max_entries = 300;
constexpr int kvcombobox_max_entry = 59;

class kvComboBox : public kvControl {
 public:
  kvComboBox();
  ~kvComboBox();

  bool create(const char* format, ...);
  bool vcreate(const char* format, va_list args);
  void destroy();

  // The shown entry's text (empty when there are no entries).
  std::string getText() const;
  int getValue() const { return entries_.empty() ? -1 : selected_; }
  // Shows entry i (clamped); fires nothing.
  void setValue(int i);
  // Shows the entry with exactly this text; false when there is none.
  bool setText(const char* text);
  // Appends an entry (cut to 59 characters; ignored beyond 300 entries).
  void addEntry(const char* text);
  void clearEntries();
  int count() const { return int(entries_.size()); }
  const std::vector<std::string>& entries() const { return entries_; }

  bool focus() { return requestFocus(); }
  bool hasFocus() const { return focused; }
  bool disable();
  bool enable();
  int right() const { return x + width; }
  bool isOpen() const { return open_; }
  // Opens the list below the field and waits for the user (as a click does).
  void openList();

  void draw();
  static intptr_t message(intptr_t object, int code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8);
  intptr_t answer(int code, intptr_t a1, intptr_t a2);

  bool rightAligned = false;
  bool noButton = false;

 private:
  void choose(int i);
  void step(int delta);  // the previous (-1) or next (+1) entry, when there is one
  int button_width() const;

  std::vector<std::string> entries_;
  int selected_ = 0;
  bool open_ = false;
};
