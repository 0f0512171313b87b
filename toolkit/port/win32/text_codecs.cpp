// Character sets through the Windows code pages (MultiByteToWideChar): the
// set's name is looked up in a table of the names feeds and pages use.
#include <windows.h>

#include <cctype>

#include "toolkit/port/win32/services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

struct CharsetName {
  const char* name;
  UINT code_page;
};

constexpr CharsetName kCharsets[] = {
    {"utf-8", CP_UTF8}, {"utf8", CP_UTF8}, {"us-ascii", 20127}, {"ascii", 20127},
    {"iso-8859-1", 28591}, {"latin1", 28591}, {"iso-8859-2", 28592}, {"iso-8859-3", 28593},
    {"iso-8859-4", 28594}, {"iso-8859-5", 28595}, {"iso-8859-6", 28596}, {"iso-8859-7", 28597},
    {"iso-8859-8", 28598}, {"iso-8859-9", 28599}, {"iso-8859-13", 28603}, {"iso-8859-15", 28605},
    {"windows-1250", 1250}, {"windows-1251", 1251}, {"windows-1252", 1252}, {"windows-1253", 1253},
    {"windows-1254", 1254}, {"windows-1255", 1255}, {"windows-1256", 1256}, {"windows-1257", 1257},
    {"windows-1258", 1258}, {"cp1250", 1250}, {"cp1251", 1251}, {"cp1252", 1252},
    {"koi8-r", 20866}, {"koi8-u", 21866}, {"shift_jis", 932}, {"sjis", 932}, {"euc-jp", 20932},
    {"iso-2022-jp", 50220}, {"gb2312", 936}, {"gbk", 936}, {"gb18030", 54936}, {"big5", 950},
    {"euc-kr", 949}, {"ks_c_5601-1987", 949}, {"ibm437", 437}, {"cp437", 437}, {"ibm850", 850},
    {"cp850", 850}, {"macintosh", 10000}, {"utf-16", 1200}, {"utf-16le", 1200}, {"utf-16be", 1201},
};

UINT code_page_of(const std::string& charset) {
  std::string name;
  for (char c : charset) name += char(std::tolower(static_cast<unsigned char>(c)));
  for (const CharsetName& entry : kCharsets)
    if (name == entry.name) return entry.code_page;
  return 0;
}

// UTF-16 in either byte order, with a replacement for a lone surrogate half.
std::wstring from_utf16(std::string_view bytes, bool big_endian) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    out += wchar_t(big_endian ? (a << 8 | b) : (b << 8 | a));
  }
  if (bytes.size() % 2) out += wchar_t(0xFFFD);
  return out;
}

// Bytes of the character that starts at `at` (a lead byte and its trail
// bytes), at most what is left.
size_t character_length(UINT cp, std::string_view bytes, size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  size_t length = 1;
  if (cp == CP_UTF8) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  else if (IsDBCSLeadByteEx(cp, lead)) length = 2;
  return length < bytes.size() - at ? length : bytes.size() - at;
}

// Converts a piece strictly; false when it holds a byte sequence the page
// does not define. Pages that cannot check (ISO-2022-JP and a few others
// refuse the flag) convert as Windows does.
bool convert_strict(UINT cp, const char* bytes, int size, std::wstring& wide) {
  DWORD flags = MB_ERR_INVALID_CHARS;
  int n = MultiByteToWideChar(cp, flags, bytes, size, nullptr, 0);
  if (n <= 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    n = MultiByteToWideChar(cp, flags, bytes, size, nullptr, 0);
  }
  if (n <= 0) return false;
  const size_t old = wide.size();
  wide.resize(old + size_t(n));
  MultiByteToWideChar(cp, flags, bytes, size, wide.data() + old, n);
  return true;
}

// Character by character (a lead byte takes its trail byte along): what the
// page does not define becomes U+FFFD and the conversion goes on one byte
// later. Windows itself would put the page's default character there.
void convert_lenient(UINT cp, std::string_view bytes, std::wstring& wide) {
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t length = character_length(cp, bytes, at);
    if (convert_strict(cp, bytes.data() + at, int(length), wide)) {
      at += length;
    } else {
      wide += wchar_t(0xFFFD);
      ++at;
    }
  }
}

class Win32Codecs : public TextCodecs {
 public:
  bool to_utf8(const std::string& charset, std::string_view bytes, std::string& utf8) override {
    utf8.clear();
    const UINT cp = code_page_of(charset);
    if (cp == 0 || !IsValidCodePage(cp == 1200 || cp == 1201 ? CP_UTF8 : cp)) return false;
    if (bytes.empty()) return true;
    if (cp == 1200 || cp == 1201) {
      utf8 = narrow(from_utf16(bytes, cp == 1201));
      return true;
    }
    // Pieces of at most 16 MiB, cut where no character is split, so that no
    // length overflows an int; a piece with undefined bytes goes the slow way.
    std::wstring wide;
    size_t at = 0;
    while (at < bytes.size()) {
      size_t end = bytes.size() - at <= (1u << 24) ? bytes.size() : at + (1u << 24);
      if (end < bytes.size()) {
        size_t i = at;
        while (i + character_length(cp, bytes, i) <= end) i += character_length(cp, bytes, i);
        end = i;  // the character that would cross the cut starts the next piece
      }
      const std::string_view piece = bytes.substr(at, end - at);
      if (!convert_strict(cp, piece.data(), int(piece.size()), wide)) convert_lenient(cp, piece, wide);
      at = end;
    }
    utf8 = narrow(wide);
    return true;
  }
};

}  // namespace

std::unique_ptr<TextCodecs> make_text_codecs() { return std::make_unique<Win32Codecs>(); }

}  // namespace kivo::port::win32
