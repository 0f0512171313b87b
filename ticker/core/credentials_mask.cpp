#include "ticker/core/credentials_mask.h"

namespace {

// Where the authority of the address whose "://" is at `at` ends: at the
// first "/", "?", "#", blank, quote or angle bracket.
size_t AuthorityEnd(std::string_view text, size_t begin) {
  for (size_t i = begin; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '/' || c == '?' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' ||
        static_cast<unsigned char>(c) <= ' ')
      return i;
  }
  return text.size();
}

}  // namespace

std::string MaskCredentials(std::string_view text) {
  std::string out;
  size_t copied = 0;
  for (size_t at = text.find("://"); at != std::string_view::npos; at = text.find("://", at + 3)) {
    const size_t begin = at + 3;
    const size_t end = AuthorityEnd(text, begin);
    const size_t atSign = text.substr(begin, end - begin).rfind('@');
    if (atSign == std::string_view::npos) continue;
    const size_t colon = text.substr(begin, atSign).find(':');
    if (colon == std::string_view::npos) continue;
    out.append(text.substr(copied, begin + colon + 1 - copied));
    out += "***";
    copied = begin + atSign;
    at = copied;
  }
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

bool HasCredentials(std::string_view address) {
  const size_t at = address.find("://");
  if (at == std::string_view::npos) return false;
  const size_t end = AuthorityEnd(address, at + 3);
  return address.substr(at + 3, end - at - 3).find('@') != std::string_view::npos;
}
