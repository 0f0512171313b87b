// kvRTFEdit: the message editor (the markup tag "rtfeditor"). Linux has no
// native rich-text control, so this is the toolkit's own multi-line editor
// with the interface the settings window uses: text in and out, text files
// in UTF-16 and 8 bits, a font by face and size. Entry thread only.
//
// Configuration: as kvEdit ("wordbreak" wraps long lines, otherwise they
// scroll sideways). The font starts as "Arial" at 10 points (the desktop's
// substitute where Arial is missing). Codes: codes[14] after every change
// of the text by the user.
//
// Text inside the toolkit is in its 8-bit code page; characters a loaded
// file has beyond it become "?".
#pragma once

#include <cstdarg>

#include "toolkit/widgets/controls/edit.h"

constexpr long long kvrtfedit_max_file = 16LL << 20;  // larger files are not loaded

class kvRTFEdit : public kvEdit {
 public:
  kvRTFEdit() = default;

  bool create(const char* format, ...);
  bool vcreate(const char* format, va_list args);

  // Loads a text file in place of the text: a file starting with the bytes
  // 0xFF 0xFE is UTF-16 little endian; one starting with the UTF-8 mark, or
  // well-formed UTF-8 with characters beyond ASCII, is UTF-8; anything else
  // is 8-bit text. False (the text unchanged) for a missing, empty or too
  // large file.
  bool loadFile(const char* name);
  // Saves the text as 8-bit text, or as UTF-16 little endian after the
  // byte-order mark; lines end in "\n". The file is replaced whole.
  bool saveFile(const char* name) const;
  bool saveFileUnicode(const char* name) const;

  using kvEdit::setFont;
  // A desktop font by face name and size in points; false (font unchanged)
  // when none can be made.
  bool setFont(const char* face, int points);
  // Gives the keyboard back to the application: keys reach the window's
  // codes only until the editor is focused again.
  void dropFocus();
};
