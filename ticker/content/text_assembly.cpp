#include "ticker/content/text_assembly.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ticker/content/entities.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"

LinkTableRecord LinkTable;
TextAssemblyRecord TextAssembly;

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
  return at <= text.size() && text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// Writes positions into the text, growing it in steps and stopping at
// kTickerTextMax; keeps the indices in force.
class TextWriter {
 public:
  TextWriter(TickerTextRecord& text) : text_(text) {}
  int colour = 0, link = 0, image = 0;

  bool Put(uint16_t code) {
    if (pos_ >= kTickerTextMax) return false;
    if (pos_ + 1 >= text_.Capacity()) text_.Reserve(pos_ + 2);
    const size_t p = size_t(pos_++);
    text_.codes[p] = code;
    text_.colour[p] = uint8_t(colour);
    text_.link[p] = uint16_t(link);
    text_.image[p] = uint16_t(image);
    return true;
  }
  void PutCharacter(char c) { Put(uint16_t(int16_t(static_cast<signed char>(c)))); }
  // Bytes as the conversion wrote them: wide codes come as escape sequences.
  void PutText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
      const int code = NextCode(text, i);
      if (code > 255)
        Put(uint16_t(code));
      else if (code > 0)
        PutCharacter(char(code));
    }
  }
  void PutCodes(std::initializer_list<uint16_t> codes) {
    for (uint16_t c : codes) Put(c);
  }
  void PutBlanks(int n) {
    for (int i = 0; i < n; ++i) Put(kCodeBlank);
  }
  // The final 0; there is always room for it.
  void Finish() {
    text_.Reserve(pos_ + 1);
    text_.codes[size_t(pos_)] = kCodeEnd;
    text_.colour[size_t(pos_)] = 0;
    text_.link[size_t(pos_)] = 0;
    text_.image[size_t(pos_)] = 0;
  }
  int Position() const { return pos_; }
  // Takes back the positions from `position` on (a line that got shorter).
  void Rewind(int position) {
    if (position >= 0 && position < pos_) pos_ = position;
  }
  bool Full() const { return pos_ >= kTickerTextMax; }

 private:
  TickerTextRecord& text_;
  int pos_ = 0;
};

// The value of a link or picture tag: after the first "=", without a
// leading double quote, up to the next double quote.
std::string QuotedValue(std::string_view tag) {
  std::string_view value = tag.substr(tag.find('=') + 1);
  if (!value.empty() && value[0] == '"') value.remove_prefix(1);
  return std::string(value.substr(0, value.find('"')));
}

int ColourValue(std::string_view tag, int fallback) {
  std::string value(tag.substr(tag.find('=') + 1));
  size_t start = 0;
  if (start < value.size() && value[start] == '"') ++start;
  if (start < value.size() && value[start] == '#') ++start;
  const char* begin = value.c_str() + start;
  char* end = nullptr;
  const long rgb = std::strtol(begin, &end, 16);
  if (end == begin || rgb < 0) return fallback;
  return int(rgb & 0xFFFFFF);
}

// A tag that starts with "a href=" is a link whatever its address holds
// ("color=" in a query, say); one that only contains it is a link unless
// it is a colour tag.
bool IsLinkTag(std::string_view tag) {
  const size_t at = tag.find("a href=") == std::string_view::npos ? tag.find("A HREF=") : tag.find("a href=");
  if (at == std::string_view::npos) return false;
  return tag.find_first_not_of(' ') == at || !(MatchKeyword(tag, "color=") || MatchKeyword(tag, "COLOR="));
}

// Applies one tag; false when the tag is none of the markup.
bool ApplyTag(std::string_view tag, int leadIn, const AssemblyContext& context, LinkTableRecord& links,
              TextWriter& out) {
  if (IsLinkTag(tag)) {
    const std::string address = QuotedValue(tag);
    if (!MayDriveDesktop(context.origin) && !IsWebOrMailLink(address)) {
      if (context.log)
        context.log(std::string("link to a local file dropped (text from the ") + OriginName(context.origin) + ")");
      out.link = 0;
    } else {
      out.link = LinkIndexFor(address, links, context);
    }
  } else if (MatchKeyword(tag, "color=") || MatchKeyword(tag, "COLOR=")) {
    out.colour = context.colourIndexFor(ColourValue(tag, context.textColor));
  } else if (MatchKeyword(tag, "/color") || MatchKeyword(tag, "/COLOR") || MatchKeyword(tag, "/font") ||
             MatchKeyword(tag, "/FONT")) {
    out.colour = 0;
  } else if (EqualsNoCase(tag, "b")) {
    out.colour = context.colourIndexFor(0x800000);  // bold is shown in dark red
  } else if (EqualsNoCase(tag, "/b")) {
    out.colour = 0;
  } else if (EqualsNoCase(tag, "p")) {
    out.PutBlanks(leadIn);
  } else if (EqualsNoCase(tag, "br") || EqualsNoCase(tag, "/p")) {
    out.Put(kCodeBlank);
  } else if (EqualsNoCase(tag, "/a")) {
    out.link = 0;
  } else if (MatchKeyword(tag, "img src=") || MatchKeyword(tag, "IMG SRC=")) {
    out.image = context.imageIndexFor ? context.imageIndexFor(QuotedValue(tag)) : 0;
    if (context.imageMode == 1 && out.image != 0) out.Put(kCodePicture);
  } else if (EqualsNoCase(tag, "/img")) {
    out.image = 0;
  } else if (MayDriveDesktop(context.origin) && EqualsNoCase(tag, "spacekey")) {
    out.PutCodes({kCodeKeySpace, kCodeBlank, kCodeKeyEnd});
  } else if (MayDriveDesktop(context.origin) && (MatchKeyword(tag, "key") || MatchKeyword(tag, "KEY"))) {
    // The number after "key" (0 if none); the key handling types at most
    // two digits, and larger numbers would run into other codes.
    const size_t at = MatchKeyword(tag, "key") ? tag.find("key") : tag.find("KEY");
    int n = 0;
    for (size_t i = at + 3; i < tag.size() && tag[i] >= '0' && tag[i] <= '9' && n <= 99; ++i) n = n * 10 + (tag[i] - '0');
    if (n > 99) return false;
    out.PutCodes({uint16_t(kCodeKeyEnd + n), kCodeBlank, kCodeKeyEnd});
  } else if (EqualsNoCase(tag, "time") || EqualsNoCase(tag, "time24")) {
    out.PutCodes({kCodeHour24Tens, kCodeHour24Units, kCodeClockColon, kCodeMinuteTens, kCodeMinuteUnits});
  } else if (EqualsNoCase(tag, "time12")) {
    out.PutCodes({kCodeHour12Tens, kCodeHour12Units, kCodeClockColon, kCodeMinuteTens, kCodeMinuteUnits, kCodeBlank,
                  kCodeAmPm});
  } else if (EqualsNoCase(tag, "time12_s")) {
    out.PutCodes({kCodeHour12Tens, kCodeHour12Units, kCodeClockColon, kCodeMinuteTens, kCodeMinuteUnits,
                  kCodeClockColon, kCodeSecondTens, kCodeSecondUnits, kCodeBlank, kCodeAmPm});
  } else if (EqualsNoCase(tag, "time_s") || EqualsNoCase(tag, "time24_s")) {
    out.PutCodes({kCodeHour24Tens, kCodeHour24Units, kCodeClockColon, kCodeMinuteTens, kCodeMinuteUnits,
                  kCodeClockColon, kCodeSecondTens, kCodeSecondUnits});
  } else if (EqualsNoCase(tag, "day")) {
    out.PutCodes({kCodeDayTens, kCodeDayUnits});
  } else if (EqualsNoCase(tag, "month")) {
    out.PutCodes({kCodeMonthTens, kCodeMonthUnits});
  } else if (EqualsNoCase(tag, "year")) {
    out.PutCodes({kCodeYearThousands, kCodeYearHundreds, kCodeYearTens, kCodeYearUnits});
  } else {
    return false;
  }
  return true;
}

// Walks one line (ending at its first control character) into positions.
void AssembleLine(std::string_view line, bool html, int leadIn, const AssemblyContext& context,
                  LinkTableRecord& links, TextWriter& out) {
  const size_t lastGt = line.rfind('>');
  for (size_t i = 0; i < line.size() && !out.Full(); ++i) {
    const char c = line[i];
    if (c != '<' || lastGt == std::string_view::npos || lastGt < i) {
      if (c != kWideCodeEscape) {
        out.PutCharacter(c);
        continue;
      }
      const size_t end = std::min(line.size(), i + 3);
      out.PutText(line.substr(i, end - i));
      i = end - 1;
      continue;
    }
    const size_t gt = line.find('>', i + 1);
    std::string_view tag = line.substr(i + 1, std::min(gt - i - 1, kTagMax));
    if (!ApplyTag(tag, leadIn, context, links, out) && !html) {
      out.PutCharacter('<');
      out.PutText(tag);
      out.PutCharacter('>');
    }
    i = gt;
  }
}

}  // namespace

std::string DividerMarkup(const std::string& dividerText, int dividerColor, bool dividerImage) {
  std::string markup;
  if (dividerImage) {
    const size_t leading = std::min(dividerText.find_first_not_of(' '), dividerText.size());
    size_t trailing = 0;
    if (leading < dividerText.size())
      while (trailing < dividerText.size() && dividerText[dividerText.size() - 1 - trailing] == ' ') ++trailing;
    markup = std::string(leading, ' ') + "<img src=customdivider.bmp>" + std::string(trailing, ' ');
  } else if (dividerColor == -1) {
    markup = dividerText;
  } else {
    char open[32];
    std::snprintf(open, sizeof open, "<color=#%06x>", unsigned(dividerColor) & 0xFFFFFFu);
    markup = open + dividerText + "</color>";
  }
  // A line end in the markup would split the line it is put into.
  markup = markup.substr(0, markup.find_first_of("\r\n"));
  if (markup.size() > kDividerMarkupMax) markup.resize(kDividerMarkupMax);
  return markup;
}

void FormatDivider() {
  TextAssembly.dividerMarkup =
      DividerMarkup(TickerSettings.dividerText, TickerSettings.dividerColor, TickerSettings.dividerImage != 0);
}

bool IsHtmlMarkerLine(std::string_view line) {
  return MatchKeyword(line, "<!DOCTYPE HTML") || MatchKeyword(line, "<html") ||
         line.find("<!DOCTYPE html") != std::string_view::npos || line.find("<!doctype HTML") != std::string_view::npos;
}

bool MatchKeyword(std::string_view text, std::string_view keyword) {
  if (text.find(keyword) != std::string_view::npos) return true;
  std::string lower(keyword), upper(keyword);
  for (char& c : lower) c = Lower(c);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text.find(lower) != std::string_view::npos || text.find(upper) != std::string_view::npos;
}

std::string InsertDividers(std::string_view text, std::string_view dividerMarkup) {
  std::string out;
  out.reserve(text.size() + 64);
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(start, end - start);
    if (IsHtmlMarkerLine(line)) {
      // An HTML document gets no dividers between its lines.
      out.append(text.substr(start));
      return out;
    }
    if (!first) out.append(dividerMarkup);
    out.append(line);
    first = false;
    start = end;
  }
  return out;
}

std::string FilterHtmlLine(std::string_view line, HtmlFilterState& state, const AssemblyContext& context) {
  std::string out;
  out.reserve(line.size());
  auto skipPastGt = [&](size_t from) {
    const size_t gt = line.find('>', from);
    return gt == std::string_view::npos ? line.size() : gt + 1;
  };
  for (size_t i = 0; i < line.size();) {
    if (StartsWith(line, i, "<!--")) {
      state.comment = true;
      i += 4;
      continue;
    }
    if (state.comment && StartsWith(line, i, "-->")) {
      state.comment = false;
      i += 3;
      continue;
    }
    if (StartsWith(line, i, "<style") || StartsWith(line, i, "<STYLE")) state.style = true;
    if (StartsWith(line, i, "</style") || StartsWith(line, i, "</STYLE")) {
      state.style = false;
      i = skipPastGt(i);
      continue;
    }
    if (StartsWith(line, i, "<script") || StartsWith(line, i, "<SCRIPT")) state.script = true;
    if (StartsWith(line, i, "</script") || StartsWith(line, i, "</SCRIPT")) {
      state.script = false;
      i = skipPastGt(i);
      continue;
    }
    if (state.comment || state.style || state.script) {
      ++i;
      continue;
    }
    if (line[i] == '&') {
      const size_t semicolon = line.substr(0, std::min(line.size(), i + 2 + kEntityNameMax)).find(';', i + 1);
      if (semicolon != std::string_view::npos && IsEntityName(line.substr(i + 1, semicolon - i - 1))) {
        // What an entity stands for is text: a "<" it decodes to starts no tag.
        if (context.mapCode) AppendTextCodes(out, DecodeEntity(line.substr(i + 1, semicolon - i - 1)), context.mapCode);
        i = semicolon + 1;
        continue;
      }
    }
    out += line[i++];
  }
  if (context.dividerOn && (out.find("<br>") != std::string::npos || out.find("<BR>") != std::string::npos))
    out += context.dividerMarkup;
  return out;
}

int LinkIndexFor(const std::string& url, LinkTableRecord& links, const AssemblyContext& context) {
  for (size_t i = 0; i < links.urls.size(); ++i)
    if (links.urls[i] == url) return int(i) + 1;
  if (int(links.urls.size()) >= kLinkTableMax) return 0;
  links.urls.push_back(url);
  const int index = int(links.urls.size());
  if (context.log) context.log("URL[" + std::to_string(index) + "]=" + url);
  return index;
}

int AssembleText(std::string_view currentText, const AssemblyContext& context, TickerTextRecord& text,
                 LinkTableRecord& links) {
  links.urls.clear();
  text.Reserve(kTickerTextInitialCapacity);
  TextWriter out(text);

  // Lead-in: blanks until the text starts just beyond the right end.
  const int s = std::max(1, context.blankWidth);
  for (long long sum = 0; sum <= (long long)context.lineWidth + s; sum += s) out.Put(kCodeBlank);
  const int leadIn = out.Position();
  text.leadIn = leadIn;

  const std::string withDividers =
      context.dividerOn ? InsertDividers(currentText, context.dividerMarkup) : std::string(currentText);
  text.textEmpty = withDividers.size() < 3;

  HtmlFilterState filter;
  bool html = false;
  bool first = true;
  std::string_view rest = withDividers;
  while (!rest.empty() && !out.Full()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // A control character (a tab, a carriage return) ends the line.
    const auto control = std::find_if(line.begin(), line.end(), [](char c) {
      return static_cast<unsigned char>(c) < 32;
    });
    line = line.substr(0, size_t(control - line.begin()));
    html = html || IsHtmlMarkerLine(line);
    std::string filtered;
    if (html) {
      filtered = FilterHtmlLine(line, filter, context);
      line = filtered;
    }
    // The divider gives the gap between lines; an HTML document has none,
    // so its lines keep their blank as they would in a browser.
    if (!context.dividerOn || first || html) out.Put(kCodeBlank);
    first = false;
    const int lineStart = out.Position();
    AssembleLine(line, html, leadIn, context, links, out);
    if (context.orderLine) out.Rewind(context.orderLine(text, lineStart, out.Position()));
  }
  if (out.Full() && context.log) context.log("text cut at " + std::to_string(kTickerTextMax) + " positions");
  const int written = out.Position();
  out.Finish();
  return written;
}

void StartShownTextLog(const std::string& folder) {
  const kivo::core::LocalTime t = kivo::core::local_time_now();
  char line[64];
  std::snprintf(line, sizeof line, "%02d.%02d.%04d %02d:%02d\r\n\r\n", t.day, t.month, t.year, t.hour, t.minute);
  kvfile_writetext(line, (folder + "/" + kShownTextLog).c_str());
}

void LogShownText(const std::string& folder, const TickerTextRecord& text) {
  const std::string path = folder + "/" + kShownTextLog;
  if (kvfile_size(path.c_str()) > kShownTextLogMax) StartShownTextLog(folder);
  std::string line;
  size_t i = 0;
  while (i < text.codes.size() && text.codes[i] == kCodeBlank) ++i;
  for (; i < text.codes.size() && text.codes[i] != kCodeEnd; ++i) {
    const uint16_t code = text.codes[i];
    if (code < 0x100 || code >= 0xFF80) {
      line += char(code & 0xFF);
    } else {
      char special[8];
      std::snprintf(special, sizeof special, "<%04X>", code);
      line += special;
    }
  }
  line += "\r\n";
  if (std::FILE* file = std::fopen(path.c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  }
}
