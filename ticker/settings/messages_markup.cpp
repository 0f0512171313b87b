// What every page of the Messages tab shares: the head with the program's
// name and the monitor picture, and texts made safe for the markup.
#include <string>

#include "ticker/settings/messages_modes.h"

std::string PageHead(const std::string& introduction) {
  return "<save=y0><big><b>Vabrel</b><small>"
         "<x=420><image=monitor1.bmp><save=y1><restore=y0><rightborderpos=390>\n\n" +
         introduction + "<rightborder=10><restore=y1>\n";
}

std::string PageText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "<char=<>";
    else if (c == '>')
      out += "<char=>>";
    else if (static_cast<unsigned char>(c) >= 32)
      out += c;
  }
  return out;
}

std::string TagItem(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32) continue;
    out += c;
    if (c == ',' || c == '>') out += c;
  }
  return out;
}
