// The text clipboard over the port's Clipboard service, with the
// conversion between code page 1252 and UTF-8.
#include "toolkit/core/services/clipboard.h"

#include <string>

#include "toolkit/core/text/text.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clipboard.h"

namespace {

std::string to_utf8(const std::string& text) {
  if (kivo::core::is_utf8_with_high_characters(text)) return text;
  std::string out;
  for (unsigned char b : text) kivo::core::append_utf8(out, kivo::core::cp1252_to_unicode(b));
  return out;
}

std::string g_last;  // the last text read, handed out by kvclipboard_get

}  // namespace

void kvclipboard_set(const char* text) {
  std::string t(text ? text : "");
  if (t.find('\r') == std::string::npos) {
    std::string crlf;
    for (char c : t) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    t.swap(crlf);
  }
  kivo::port::backend().clipboard().set_text(to_utf8(t));
}

const char* kvclipboard_get() {
  std::string utf8;
  if (!kivo::port::backend().clipboard().get_text(utf8)) {
    g_last.clear();
    return nullptr;
  }
  g_last = kivo::core::utf8_to_cp1252(utf8);
  return g_last.c_str();
}
