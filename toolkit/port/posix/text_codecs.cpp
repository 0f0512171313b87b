// Character sets through iconv (glibc knows every common one).
#include <errno.h>
#include <iconv.h>

#include "toolkit/port/posix/services.h"

namespace kivo::port {
namespace {

class IconvCodecs : public TextCodecs {
 public:
  bool to_utf8(const std::string& charset, std::string_view bytes, std::string& utf8) override {
    utf8.clear();
    if (charset.empty()) return false;
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size();
    char buffer[4096];
    while (in_left > 0) {
      char* out = buffer;
      size_t out_left = sizeof buffer;
      size_t r = iconv(cd, &in, &in_left, &out, &out_left);
      utf8.append(buffer, size_t(out - buffer));
      if (r != size_t(-1)) continue;
      if (errno == E2BIG) continue;
      // An invalid or cut sequence: one replacement character, one byte on.
      utf8 += "\xEF\xBF\xBD";
      ++in;
      --in_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush a shift state (stateful sets such as ISO-2022-JP).
    char* out = buffer;
    size_t out_left = sizeof buffer;
    iconv(cd, nullptr, nullptr, &out, &out_left);
    utf8.append(buffer, size_t(out - buffer));
    iconv_close(cd);
    return true;
  }
};

}  // namespace

std::unique_ptr<TextCodecs> make_posix_text_codecs() { return std::make_unique<IconvCodecs>(); }

}  // namespace kivo::port
