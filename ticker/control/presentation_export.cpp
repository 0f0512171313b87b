#include "ticker/control/presentation_export.h"

#include "ticker/content/image_loader.h"
#include "ticker/core/image_table.h"
#include "ticker/control/image_texts.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/text/text.h"

namespace {

// The text as UTF-8 (bytes that are not UTF-8 read as code page 1252) with
// the characters HTML gives a meaning escaped.
std::string Escaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    char32_t c;
    if (!kivo::core::next_utf8(text, i, c)) c = kivo::core::cp1252_to_unicode(static_cast<unsigned char>(text[i++]));
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (c < 0x20 && c != '\n' && c != '\t') break;  // control characters have no place in a page
        if (c >= 0x80 && c < 0xA0) break;
        kivo::core::append_utf8(out, c);
    }
  }
  return out;
}

// Percent-escapes what may not stand in an address as it is.
std::string AddressEscaped(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (c <= ' ' || c >= 0x7F || c == '"' || c == '%' || c == '<' || c == '>' || c == '#' || c == '?' || c == '\\') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace

std::string PresentationPictureReference(const std::string& rawPicture) {
  std::string picture = rawPicture;
  kvslashes(picture);
  if (picture.empty() || picture == kNoPicture) return {};
  if (kvis_web_address(picture)) return Escaped(picture);
  if (picture.rfind("//", 0) == 0) return Escaped("http:" + picture);
  // Any other scheme ("javascript:", "data:") is not referred to.
  const size_t colon = picture.find(':'), slash = picture.find('/');
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return {};
  if (picture[0] == '/') return "file://" + AddressEscaped(picture);
  return AddressEscaped(picture);  // beside the page, in AppData
}

std::string PresentationHtml() {
  std::string page =
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Presentation</title>\n"
      "<style>td.picture { text-align: center; } td.text { vertical-align: top; }</style>\n"
      "</head>\n<body>\n<table>\n";
  for (int i = 0; i < ImageTexts.count && i < int(ImageTexts.records.size()); ++i) {
    const ImageTextRecord& r = ImageTexts.records[size_t(i)];
    page += "<tr>";
    const ImageEntry* e = ImageAt(r.imageIndex);
    const std::string reference = PresentationPictureReference(r.picture);
    if (e && e->loaded && !reference.empty()) {
      int w, h;
      ThumbnailSize(e->sourceWidth, e->sourceHeight, w, h);
      page += "<td class=\"picture\"><img src=\"" + reference + "\" alt=\"\" width=\"" + std::to_string(w) +
              "\" height=\"" + std::to_string(h) + "\"></td>\n";
    } else {
      page += "<td>&nbsp;</td>\n";
    }
    page += "<td>&nbsp;&nbsp;&nbsp;&nbsp;</td>\n";
    page += "<td class=\"text\"><pre>" + Escaped(r.text) + "</pre></td>\n";
    page += "</tr>\n<tr><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr>\n";
  }
  page += "</table>\n</body>\n</html>\n";
  return page;
}

bool ExportPresentation(const std::string& editorText) {
  StoreImageTextEditor(editorText);
  const std::string file = InAppData(kPresentationFile);
  if (!kvfile_writetext(PresentationHtml(), file.c_str())) {
    LogLine("could not write %s", kPresentationFile);
    return false;
  }
  kvshellrun(file.c_str());
  return true;
}
