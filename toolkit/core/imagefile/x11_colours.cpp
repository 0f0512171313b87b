#include "toolkit/core/imagefile/x11_colours.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kivo::imagefile {

int x11_colour(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c == ' ' || c == '\t') continue;
    if (key.size() >= 40) return -1;  // longer than any X11 name
    key += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  const X11Colour* end = kX11Colours + kX11ColourCount;
  const X11Colour* at = std::lower_bound(kX11Colours, end, key, [](const X11Colour& e, const std::string& k) {
    return std::strcmp(e.name, k.c_str()) < 0;
  });
  if (at == end || key != at->name) return -1;
  return int(at->rgb);
}

}  // namespace kivo::imagefile
