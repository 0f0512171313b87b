// Character sets other than UTF-8 and code page 1252 (which the toolkit
// decodes itself): turning text in a named set into UTF-8.
//
// Safe to call from any thread: every call uses its own converter.
#pragma once

#include <string>
#include <string_view>

namespace kivo::port {

class TextCodecs {
 public:
  virtual ~TextCodecs() = default;
  // Converts bytes in the named character set ("ISO-8859-15", "KOI8-R",
  // "Shift_JIS", ...) to UTF-8. Bytes that are not valid in the set become
  // U+FFFD and the conversion goes on. False (and utf8 empty) when the set
  // is unknown.
  virtual bool to_utf8(const std::string& charset, std::string_view bytes, std::string& utf8) = 0;
};

}  // namespace kivo::port
