#include "toolkit/widgets/guiscript/html_convert.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"

namespace {

constexpr int kMinSize = 10, kMaxSize = 28;  // the sizes both font families have
constexpr std::size_t kMaxEntity = 10;

bool starts(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

int hex6(std::string_view text) {
  int v = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    if (i >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i]))) return -1;
    v = v * 16 + (std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0'
                                                                     : std::tolower(text[i]) - 'a' + 10);
  }
  return v;
}

std::string colour_text(int colour) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%06x", unsigned(colour) & 0xFFFFFF);
  return buffer;
}

std::string three_digits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%03d", n);
  return buffer;
}

// The value of name="..." (or name=...) in a tag: up to the next double
// quote or ">"; empty without it.
std::string attribute(std::string_view tag, std::string_view name) {
  const std::size_t at = tag.find(name);
  if (at == std::string_view::npos) return {};
  std::size_t i = at + name.size();
  if (i < tag.size() && tag[i] == '"') ++i;
  const std::size_t end = tag.find_first_of("\">", i);
  return std::string(tag.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
}

class Converter {
 public:
  Converter(std::string& out, int first_link) : out_(out), link_(first_link), anchor_(first_link) {}

  void run(std::string_view html) {
    font_tag();
    std::size_t i = 0;
    while (i < html.size()) {
      const char c = html[i];
      if (c == '<') {
        const std::size_t end = html.find('>', i + 1);
        const std::string_view tag = html.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
        if (tag == "/body" || tag == "/BODY" || end == std::string_view::npos) return;
        this->tag(tag);
        text_since_tag_ = false;
        after_inline_tag_ = inline_tag(tag);
        i = end + 1;
      } else if (c == '&') {
        i = entity(html, i);
      } else {
        character(c);
        ++i;
      }
    }
  }

  int page_colour = 0x000000;

 private:
  void emit(std::string_view s) { out_.append(s); }
  void font_tag() { emit(std::string(pre_ ? "<font=crnew" : "<font=arial") + std::to_string(size_) + ">"); }
  void resize(int delta) { size_ = std::clamp(size_ + delta, kMinSize, kMaxSize); }
  void newline() { emit("\n"); }

  // A character of the page's text.
  void character(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\t') {
      if (pre_ && c == '\n') {
        text('\n');
        return;
      }
      // A line break in the source is a blank between words, but not at the
      // start of a line the markup has begun (after a block tag or "\n").
      if ((text_since_tag_ || after_inline_tag_) && !out_.empty() && out_.back() != ' ' && out_.back() != '\n')
        text(' ');
      return;
    }
    if (u < 32 || u == 127) return;
    // Runs of blanks show as one, as in a browser, except inside pre.
    if (c == ' ' && !pre_ && !out_.empty() && out_.back() == ' ') return;
    text(c);
  }

  // Tags inside a line of text (the others begin or end a block).
  static bool inline_tag(std::string_view t) {
    return t == "b" || t == "/b" || t == "/span" || t == "big" || t == "small" || t == "/font" || t == "/a" ||
           starts(t, "span ") || starts(t, "font ") || starts(t, "a ");
  }

  void text(char c) {
    // A link's label lies inside its tag, where ">" would end the tag.
    if (in_link_ && c == '>') return;
    out_ += c;
    text_since_tag_ = true;
  }

  std::size_t entity(std::string_view html, std::size_t at) {
    const std::size_t semi = html.find(';', at + 1);
    if (semi == std::string_view::npos || semi - at - 1 > kMaxEntity) {
      character('&');
      return at + 1;
    }
    const std::string_view name = html.substr(at + 1, semi - at - 1);
    static const struct {
      const char* name;
      char code;
    } kLatin1[] = {{"auml", '\xE4'}, {"ouml", '\xF6'}, {"uuml", '\xFC'}, {"Auml", '\xC4'}, {"Ouml", '\xD6'},
                   {"Uuml", '\xDC'}, {"szlig", '\xDF'}, {"sect", '\xA7'}, {"amp", '&'},     {"micro", '\xB5'},
                   {"nbsp", ' '}};
    for (const auto& e : kLatin1)
      if (name == e.name) text(e.code);
    if (name == "lt") in_link_ ? text('<') : emit("<char=<>");
    if (name == "gt" && !in_link_) emit("<char=>>");
    return semi + 1;
  }

  void tag(std::string_view t) {
    if (t == "br" || starts(t, "br ")) return newline();
    if (t == "b") return emit("<b>");
    if (t == "/b") return emit("</b>");
    if (starts(t, "span ")) return span(t);
    if (t == "/span") return emit("</b><textcolor=" + colour_text(page_colour) + ">");
    if (t == "big" || t == "small") {
      resize(t == "big" ? 2 : -2);
      return font_tag();
    }
    if (starts(t, "hr")) return emit("<hline>");
    if (t == "pre" || t == "/pre") {
      pre_ = t == "pre";
      return font_tag();
    }
    if (starts(t, "img ")) return image(t);
    if (t == "center") return emit("<center>");
    if (t == "/center") return emit("</center>");
    if (t == "ul" || t == "ol") {
      list_ = t == "ul" ? List::Bullets : List::Numbers;
      number_ = 1;
      return newline();
    }
    if (t == "li") {
      if (list_ == List::Numbers) return emit(std::to_string(number_++) + ". ");
      return emit("<bullet=1>    ");
    }
    if (t == "/li" || t == "/ul" || t == "/ol") return newline();
    if (t == "h1" || t == "h2") {
      const int delta = t == "h1" ? 4 : 2;
      heading_sizes_ = size_;
      resize(delta);
      font_tag();
      return emit("<b>");
    }
    if (t == "/h1" || t == "/h2") {
      size_ = heading_sizes_;
      font_tag();
      return emit("</b>\n\n");
    }
    if (t == "/h3" || t == "/h4" || t == "/h5") return emit("\n\n");
    if (starts(t, "font color=\"#")) {
      const int colour = hex6(t.substr(std::strlen("font color=\"#")));
      if (colour >= 0) emit("<textcolor=" + colour_text(colour) + ">");
      return;
    }
    if (t == "/font") return emit("<textcolor=" + colour_text(page_colour) + "></b>");
    if (starts(t, "a ")) return anchor(t);
    if (t == "/a") {
      if (!in_link_) return;
      in_link_ = false;
      if (!target_.empty()) emit(",url=" + target_);
      return emit(">");
    }
    if (starts(t, "!--")) return comment(t);
  }

  void span(std::string_view t) {
    if (t.find("bold;") != std::string_view::npos) emit("<b>");
    const std::size_t at = t.find("color: rgb(");
    if (at == std::string_view::npos) return;
    const char* s = t.data() + at + std::strlen("color: rgb(");
    const char* end = t.data() + t.size();
    int rgb[3] = {0, 0, 0};
    for (int& channel : rgb) {
      while (s < end && (*s == ' ' || *s == ',')) ++s;
      int v = 0;
      while (s < end && std::isdigit(static_cast<unsigned char>(*s)) && v < 1000) v = v * 10 + (*s++ - '0');
      channel = std::min(v, 255);
    }
    emit("<textcolor=" + colour_text((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]) + ">");
  }

  void image(std::string_view t) {
    std::string name = attribute(t, "src=");
    const std::string upper = attribute(t, "SRC=");
    if (t.find("SRC=") != std::string_view::npos) name = upper;
    std::string base = name;
    const std::size_t dot = base.find_last_of('.');
    const std::size_t slash = base.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
    for (const char* extension : {".pcx", ".bmp", ".xpm"})
      if (kvfile_exists((base + extension).c_str())) return emit("<image=" + base + extension + ">");
    // Pictures the toolkit decodes (PNG, GIF, JPEG, WebP) as named.
    if (!name.empty() && kvfile_exists(name.c_str())) return emit("<image=" + name + ">");
    emit("### Image not displayed: " + name + " ###\n");
  }

  void anchor(std::string_view t) {
    if (t.find("href=") != std::string_view::npos) {
      target_ = attribute(t, "href=");
      target_.erase(std::remove(target_.begin(), target_.end(), ','), target_.end());
      emit("<link=htmllink_" + three_digits(link_++) + ",");
      in_link_ = true;
      text_since_tag_ = false;
      return;
    }
    if (t.find("name=") != std::string_view::npos) emit("<save=htmlypos_" + three_digits(anchor_++) + ">");
  }

  void comment(std::string_view t) {
    static const char* const kTags[] = {"ysize", "xsave", "save", "xrestore", "restore", "xinc", "yinc"};
    for (const char* name : kTags) {
      const std::string marker = std::string("!-- ") + name + "=";
      const std::size_t at = t.find(marker);
      if (at == std::string_view::npos) continue;
      const std::string_view rest = t.substr(at + marker.size());
      std::string value(rest.substr(0, std::min(rest.find(' '), rest.find("--"))));
      if (std::strcmp(name, "ysize") == 0) value = std::to_string(std::atoi(value.c_str()));
      return emit("<" + std::string(name) + "=" + value + ">");
    }
  }

  enum class List { None, Bullets, Numbers };
  std::string& out_;
  int link_, anchor_;
  int size_ = 16;
  int heading_sizes_ = 16;
  bool pre_ = false;
  bool text_since_tag_ = false;
  bool after_inline_tag_ = false;
  bool in_link_ = false;
  std::string target_;
  List list_ = List::None;
  int number_ = 1;
};

}  // namespace

bool kvguiscript_fromhtmltext(std::string& out, const std::string& html, int first_link) {
  out.clear();
  // The families the page's font tags name.
  kvfont_loadfamilies();
  std::size_t body = std::string::npos;
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    std::string name = html.substr(at + 1, 4);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name == "body" && (at + 5 >= html.size() || html[at + 5] == '>' || html[at + 5] == ' ')) {
      body = at;
      break;
    }
  }
  if (body == std::string::npos) return false;
  const std::size_t body_end = html.find('>', body);
  const std::string_view body_tag(html.data() + body, (body_end == std::string::npos ? html.size() : body_end) - body);
  Converter converter(out, first_link);
  const std::size_t colour_at = body_tag.find("text=\"#");
  if (colour_at != std::string_view::npos) {
    const int colour = hex6(body_tag.substr(colour_at + 7));
    if (colour >= 0) converter.page_colour = colour;
  }
  if (body_end != std::string::npos) converter.run(std::string_view(html).substr(body_end + 1));
  return true;
}

bool kvguiscript_fromhtml(std::string& out, const char* file, int first_link) {
  out.clear();
  if (!file) return false;
  const long long size = kvfile_size(file);
  if (size < 0) return false;
  std::string html;
  if (!kvfile_read(html, file, std::size_t(std::min(size, kvhtml_max_file)))) return false;
  if (size > kvhtml_max_file) std::printf("kvguiscript_fromhtml: %s cut at %lld bytes\n", file, kvhtml_max_file);
  return kvguiscript_fromhtmltext(out, html, first_link);
}
