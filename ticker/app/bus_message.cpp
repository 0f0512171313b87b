#include "ticker/app/bus_message.h"

std::string PlainMessageLine(std::string_view utf8) {
  size_t cut = std::min(utf8.size(), kBusMessageMax);
  while (cut > 0 && cut < utf8.size() && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  std::string line;
  line.reserve(cut + 16);
  for (size_t i = 0; i < cut; ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 32 || c == 127)
      line += ' ';
    else if (c == '<')
      line += "\xE2\x80\xB9";  // U+2039
    else
      line += char(c);
  }
  return line;
}
