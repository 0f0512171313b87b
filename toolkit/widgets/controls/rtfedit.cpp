#include "toolkit/widgets/controls/rtfedit.h"

#include <cstdio>
#include <string>

#include "toolkit/core/text/text.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"

namespace {

using kivo::core::cp1252_to_unicode;
using kivo::core::unicode_to_cp1252;

char to_code(char32_t c) {
  const int code = unicode_to_cp1252(c);
  return code < 0 ? '?' : char(code);
}

// UTF-16 little endian (after the mark) into the code page.
std::string from_utf16le(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    char32_t unit = char32_t(static_cast<unsigned char>(bytes[i])) | char32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low =
          char32_t(static_cast<unsigned char>(bytes[i + 2])) | char32_t(static_cast<unsigned char>(bytes[i + 3])) << 8;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    out += (unit >= 0xD800 && unit <= 0xDFFF) ? '?' : to_code(unit);
  }
  return out;
}

}  // namespace

bool kvRTFEdit::create(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = vcreate(format, args);
  va_end(args);
  return ok;
}

bool kvRTFEdit::vcreate(const char* format, va_list args) {
  if (!kvEdit::vcreate(format, args)) return false;
  setFont("Arial", 10);
  return true;
}

bool kvRTFEdit::loadFile(const char* name) {
  if (!name) return false;
  const long long size = kvfile_size(name);
  if (size <= 0) return false;
  if (size > kvrtfedit_max_file) {
    std::printf("kvRTFEdit: file too large, not loaded: %s\n", name);
    return false;
  }
  std::string bytes;
  if (!kvfile_read(bytes, name) || bytes.empty()) return false;
  const auto b = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
  std::string text;
  if (b(0) == 0xFF && b(1) == 0xFE)
    text = from_utf16le(bytes);
  else if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF)
    text = kivo::core::utf8_to_cp1252(std::string_view(bytes).substr(3));
  else if (kivo::core::is_utf8_with_high_characters(bytes))
    text = kivo::core::utf8_to_cp1252(bytes);
  else
    text.swap(bytes);
  setText(text.c_str());
  return true;
}

bool kvRTFEdit::saveFile(const char* name) const {
  return name && kvfile_writetext(getText(), name);
}

bool kvRTFEdit::saveFileUnicode(const char* name) const {
  if (!name) return false;
  const std::string text = getText();
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + 2 * text.size());
  for (unsigned char c : text) {
    const char32_t u = cp1252_to_unicode(c);
    bytes += char(u & 0xFF);
    bytes += char((u >> 8) & 0xFF);
  }
  return kvfile_write(bytes.data(), name, bytes.size());
}

bool kvRTFEdit::setFont(const char* face, int points) {
  if (!face || !*face || points <= 0) return false;
  const int id = kvfont_loadsystem("%s,points=%d", face, points);
  if (id == 0) return false;
  kvEdit::setFont(id);
  return true;
}

void kvRTFEdit::dropFocus() {
  if (!focused) return;
  lose_focus();
}
