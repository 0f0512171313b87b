#include "toolkit/widgets/guiscript/guiscript_tokens.h"

#include <cctype>
#include <cstdint>

#include "toolkit/core/config/config.h"
#include "toolkit/core/text/text.h"

namespace kivo::guiscript {

namespace {

bool ends_word(char c) {
  switch (c) {
    case '\n': case '\r': case ' ': case '!': case ',': case '-': case '.': case ':': case ';': case '?':
      return true;
    default: return false;
  }
}

}  // namespace

std::string format_markup(const char* markup, va_list args) {
  if (!markup) return {};
  const std::string escaped = kvcfgstr_escape(markup);
  return kivo::core::vformat(escaped.c_str(), args, escaped.size() * 10 + 1000);
}

bool next_token(std::string_view text, std::size_t& pos, Token& out) {
  if (pos >= text.size()) return false;
  const std::size_t start = pos;
  if (text[pos] == '<') {
    std::size_t i = pos + 1;
    while (i < text.size() && !(text[i] == '>' && (i + 1 >= text.size() || text[i + 1] != '>'))) ++i;
    out.tag = true;
    out.text = text.substr(start + 1, i - start - 1);
    pos = i < text.size() ? i + 1 : i;
    return true;
  }
  std::size_t i = pos;
  while (i < text.size() && text[i] != '<') {
    if (ends_word(text[i++])) break;
  }
  out.tag = false;
  out.text = text.substr(start, i - start);
  pos = i;
  return true;
}

void split_tag(std::string_view tag, std::string& name, std::string& value) {
  std::size_t end = 0;
  while (end < tag.size() && tag[end] != ' ' && tag[end] != '=') ++end;
  name.assign(tag.substr(0, end));
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t eq = tag.find('=');
  if (eq == std::string_view::npos)
    value.clear();
  else
    value.assign(tag.substr(eq + 1));
}

void split_first_item(std::string_view list, std::string& first, std::string& rest) {
  first.clear();
  rest.clear();
  std::size_t i = 0;
  for (; i < list.size(); ++i) {
    const char c = list[i];
    if (c == ',' && i + 1 < list.size() && list[i + 1] == ',') {
      first += ',';
      ++i;
      continue;
    }
    if (c == ',' || c == '\n') {
      rest.assign(list.substr(i + 1));
      return;
    }
    first += c;
  }
}

int number(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > max_number) v = max_number;
  }
  return int(negative ? -v : v);
}

bool number_or_percent(std::string_view text, int& value) {
  value = number(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i < text.size() && text[i] == '%';
}

}  // namespace kivo::guiscript
