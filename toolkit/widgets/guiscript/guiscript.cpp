// kvGUIScript: the page's life (layout, clearing, destruction), the walk
// over the markup, words and line breaking, centre mode and the tag table.
#include "toolkit/widgets/guiscript/guiscript.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/guiscript/guiscript_internal.h"
#include "toolkit/widgets/guiscript/guiscript_tokens.h"
#include "toolkit/widgets/views/views.h"

using kivo::guiscript::Page;

using kivo::guiscript::font_named;

namespace kivo::guiscript {

int font_named(const std::string& name, int fallback) {
  int font = fallback;
  kvcfgstr_tokens t{"font=" + name};
  kvcfgstr_font(t, 0, font);
  return font;
}

}  // namespace kivo::guiscript

const char* kvguikind_name(kvGUIKind kind) {
  switch (kind) {
    case kvGUIKind::Button: return "button";
    case kvGUIKind::Link: return "link";
    case kvGUIKind::SwitchButton: return "switchbutton";
    case kvGUIKind::CheckBox: return "checkbox";
    case kvGUIKind::ListBox: return "listbox";
    case kvGUIKind::LineInput: return "lineinput";
    case kvGUIKind::UpDownControl: return "updowncontrol";
    case kvGUIKind::Slide: return "slide";
    case kvGUIKind::ComboBox: return "combobox";
    case kvGUIKind::ProgressBar: return "progressbar";
    case kvGUIKind::TabBar: return "tabbar";
    case kvGUIKind::View: return "view";
    case kvGUIKind::Terminal: return "terminal";
    case kvGUIKind::Editor: return "editor";
    case kvGUIKind::RTFEditor: return "rtfeditor";
    case kvGUIKind::Table: return "table";
    case kvGUIKind::YPoint: return "ypoint";
    case kvGUIKind::XPoint: return "xpoint";
    default: return "";
  }
}

// ---- Life of a page ------------------------------------------------------------------

namespace {
// Pages whose controls are on the screen (main thread).
int& laid_out_pages() {
  static int pages = 0;
  return pages;
}
}  // namespace

// A page holds no fonts until it runs: run() registers the Arial family and
// takes its fonts then. (Pages live in long-lived objects of programs that
// may never show one; the families cost megabytes once parsed.)
kvGUIScript::kvGUIScript() : state_(std::make_unique<Layout>()) {}

kvGUIScript::kvGUIScript(const char* markup, ...) : kvGUIScript() {
  va_list args;
  va_start(args, markup);
  vlayout(markup, args);
  va_end(args);
}

kvGUIScript::~kvGUIScript() {
  destroying_ = true;
  release(false);
}

void kvGUIScript::init_state() {
  const kvcallback target = state_->target;
  const intptr_t object = state_->targetObject;
  *state_ = Layout{};
  state_->target = target;
  state_->targetObject = object;
  state_->normalFont = font_named("Arial16", -1);
  state_->boldFont = font_named("Arial16b", state_->normalFont);
  state_->currentFont = state_->normalFont;
}

int kvGUIScript::layout(const char* markup, ...) {
  va_list args;
  va_start(args, markup);
  const int y = vlayout(markup, args);
  va_end(args);
  return y;
}

int kvGUIScript::vlayout(const char* markup, va_list args) {
  return run(kivo::guiscript::format_markup(markup ? markup : "", args));
}

int kvGUIScript::layoutGrey(const char* markup) {
  kvcolorscheme_save();
  kvcolorscheme("grey");
  const int y = run(markup ? markup : "");
  kvcolorscheme_restore();
  return y;
}

void kvGUIScript::clear() { release(true); }

int kvGUIScript::run(const std::string& text) {
  // The page goes into the current drawing target, unless that is a view
  // this page made the target: then into the one the page started with.
  kvcallback cb = nullptr;
  intptr_t object = 0;
  if (kvstdout_get(&cb, &object) && !target_is_own_view()) {
    state_->target = cb;
    state_->targetObject = object;
  }
  release(true);
  // The page's default fonts are the Arial family (registered once).
  kvfont_loadfamilies();
  init_state();
  if (text.empty()) return 0;
  table_.assign(kvguiscript_table_step, kvGUIEntry{});
  kvlayout_setinprogress(true);
  Page page(*state_, table_, *this);
  page.run(text);
  kvlayout_setinprogress(false);
  kvcontrol_setdefaultfont(-1);
  lastY = state_->y;
  if (!laidOut) ++laid_out_pages();
  laidOut = true;
  // Put the page on the screen now rather than at the next refresh tick.
  kvstdout_send(KVG_NOTHING);
  return lastY;
}

bool kvGUIScript::target_is_own_view() const {
  kvcallback cb = nullptr;
  intptr_t object = 0;
  if (!kvstdout_get(&cb, &object)) return false;
  for (const kvGUIEntry& e : table_)
    if (e.inUse && e.kind == kvGUIKind::View && e.control && e.control->created &&
        reinterpret_cast<intptr_t>(e.control.get()) == object)
      return true;
  return false;
}

void kvGUIScript::release(bool repaint) {
  if (!laidOut) return;
  // The band to repaint reaches past the last line to cover every control
  // of the page (a control may hang below the line it was placed on).
  int bottom = lastY + 21;
  for (const kvGUIEntry& e : table_)
    if (e.inUse && e.control) bottom = std::max(bottom, e.control->y + e.control->height + 3);
  // A view of this page that is the drawing target goes with the page: the
  // page's own target (alive, since the view's host is) takes over again.
  const bool back_to_page_target = target_is_own_view();
  // Controls made last go first: a view's children before the view.
  for (auto it = table_.rbegin(); it != table_.rend(); ++it) it->control.reset();
  table_.clear();
  table_.shrink_to_fit();
  Layout& s = *state_;
  if (back_to_page_target && s.target) kvstdout_set(s.target, s.targetObject);
  kvcallback cb = nullptr;
  intptr_t object = 0;
  const bool in_page_target = kvstdout_get(&cb, &object) && cb == s.target && object == s.targetObject;
  if (repaint && !destroying_ && s.firstY >= 0 && in_page_target) {
    int colour = s.backgroundColour;
    if (colour < 0) colour = int(cb(object, KV_HOST_BGCOLOR, 0, 0, 0, 0, 0, 0, 0, 0));
    if (colour < 0) colour = 0xFFFFFF;
    kvstdout_send(KVG_FILLRECT, 0, s.firstY, kvgwidth(), bottom - s.firstY, colour);
  }
  s.centreText.clear();
  s.tableText.clear();
  laidOut = false;
  --laid_out_pages();
}

int kvguiscript_pages_laid_out() { return laid_out_pages(); }

// ---- The walk ----------------------------------------------------------------------------

namespace kivo::guiscript {

void Page::run(std::string_view text) {
  std::size_t pos = 0;
  Token token;
  while (next_token(text, pos, token)) {
    if (token.tag)
      tag(token.text);
    else
      word(token.text);
    clamp_cursor();
  }
}

void Page::clamp_cursor() {
  s.x = std::clamp(s.x, -max_number, max_number);
  s.y = std::clamp(s.y, -max_number, max_number);
  s.leftBorder = std::clamp(s.leftBorder, -max_number, max_number);
  s.rightBorder = std::clamp(s.rightBorder, -max_number, max_number);
}

void Page::report_overflow(const char* what) {
  if (!s.overflowReported) std::printf("kvGUIScript: %s cut at its length limit\n", what);
  s.overflowReported = true;
}

// ---- Drawing target and measures ------------------------------------------------------------

int Page::page_width() const { return kvgwidth(); }
int Page::page_height() const { return kvgheight(); }
int Page::line_height() const { return kvfont_height(s.currentFont); }
void Page::select(int font) const { kvgfont(font); }
int Page::text_width(const std::string& text, int font) const { return kvfont_textwidth(font, text.c_str()); }

void Page::draw_text(int x, int y, int colour, const std::string& text, int font) const {
  select(font);
  kvgtext(x, y, colour, text.c_str());
}

void Page::mark_first() {
  if (s.firstY == -1) s.firstY = s.y;
}

// ---- Words ---------------------------------------------------------------------------------

void Page::break_line() {
  s.x = s.leftBorder;
  s.y += line_height() + s.lineOffset;
}

void Page::clamp_x() {
  const int limit = page_width() - s.rightBorder;
  if (s.x >= limit) s.x = limit - 1;
}

void Page::word(std::string_view w) {
  mark_first();
  select(s.currentFont);
  if (s.centreMode) {
    if (s.centreText.size() + w.size() > std::size_t(kvguiscript_centre_max)) {
      report_overflow("centred text");
      w = w.substr(0, std::size_t(kvguiscript_centre_max) - std::min(s.centreText.size(), std::size_t(kvguiscript_centre_max)));
    }
    s.centreText.append(w);
    return;
  }
  if (s.tableMode) {
    if (s.tableText.size() + w.size() > std::size_t(kvguiscript_tabletext_max)) {
      report_overflow("table text");
      w = w.substr(0, std::size_t(kvguiscript_tabletext_max) - std::min(s.tableText.size(), std::size_t(kvguiscript_tabletext_max)));
    }
    s.tableText.append(w);
    return;
  }
  std::string text(w);
  bool blank = false, newline = false;
  if (!text.empty() && text.back() == ' ') {
    text.pop_back();
    blank = true;
  } else if (!text.empty() && text.back() == '\n') {
    text.pop_back();
    newline = true;
  }
  if (!text.empty() && text.back() == '\r') text.pop_back();
  const int width = text_width(text, s.currentFont);
  // A word that does not fit moves to the next line; at the line's start
  // that would only leave an empty line above it.
  if (s.x + width > page_width() - s.rightBorder && s.x > s.leftBorder) break_line();
  if (!text.empty()) kvgtext(s.x, s.y, s.textColour, text.c_str());
  s.x += width;
  if (blank) s.x += kvfont_charwidth(s.currentFont, ' ');
  if (newline) break_line();
  clamp_x();
}

void Page::close_centre() {
  s.centreMode = false;
  mark_first();
  select(s.currentFont);
  const int width = text_width(s.centreText, s.currentFont);
  const int cx = s.leftBorder + (page_width() - s.rightBorder - s.leftBorder - width) / 2;
  if (!s.centreText.empty()) kvgtext(cx, s.y, s.textColour, s.centreText.c_str());
  if (s.centreText.find('\n') != std::string::npos) s.y += line_height() + s.lineOffset;
}

// ---- Fonts -----------------------------------------------------------------------------------

void Page::font(const std::string& name) {
  if (name.empty()) return;
  s.normalFont = font_named(name, s.normalFont);
  const bool no_bold = name.find("var13") != std::string::npos;
  s.boldFont = no_bold ? s.normalFont : font_named(name + "b", s.normalFont);
  s.currentFont = s.normalFont;
  s.fontName = name.substr(0, std::size_t(kvguiscript_fontname_max));
}

void Page::step_font(bool bigger) {
  struct Step {
    const char* from;
    const char* to;
  };
  static const Step kBigger[] = {
      {"arial12", "Arial14"}, {"arial14", "Arial16"}, {"arial16", "Arial18"}, {"arial18", "Arial20"},
      {"arial20", "Arial22"}, {"arial22", "Arial24"}, {"arial24", "Arial26"}, {"crnew12", "crnew14"},
      {"crnew14", "crnew16"}, {"crnew16", "crnew18"}, {"crnew18", "crnew20"}, {"crnew20", "crnew22"},
      {"crnew22", "crnew24"}, {"crnew24", "crnew26"}};
  static const Step kSmaller[] = {
      {"arial14", "Arial12"}, {"arial16", "Arial14"}, {"arial18", "Arial16"}, {"arial20", "Arial18"},
      {"arial22", "Arial20"}, {"arial24", "Arial22"}, {"arial26", "Arial24"}, {"crnew14", "crnew12"},
      {"crnew16", "crnew14"}, {"crnew18", "crnew16"}, {"crnew20", "crnew18"}, {"crnew22", "crnew20"},
      {"crnew24", "crnew22"}, {"crnew26", "crnew24"}};
  std::string lower = s.fontName;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const Step& step : bigger ? kBigger : kSmaller)
    if (lower.find(step.from) != std::string::npos) {
      font(step.to);
      return;
    }
}

// ---- The tag table ------------------------------------------------------------------------------

namespace {

using Handler = void (*)(Page&, const std::string&);

const std::unordered_map<std::string_view, Handler>& tag_table() {
  static const std::unordered_map<std::string_view, Handler> table = {
      {"none", [](Page&, const std::string&) {}},
      {"center", [](Page& p, const std::string&) { p.s.centreMode = true, p.s.centreText.clear(); }},
      {"/center", [](Page& p, const std::string&) { p.close_centre(); }},
      {"b", [](Page& p, const std::string&) { p.s.currentFont = p.s.boldFont; }},
      {"/b", [](Page& p, const std::string&) { p.s.currentFont = p.s.normalFont; }},
      {"link", [](Page& p, const std::string& v) { p.link(v); }},
      {"hline", [](Page& p, const std::string&) { p.hline(); }},
      {"button", [](Page& p, const std::string& v) { p.control(kvGUIKind::Button, v); }},
      {"offset", [](Page& p, const std::string& v) { p.s.x = p.s.leftBorder, p.s.y += number(v); }},
      {"lineinput", [](Page& p, const std::string& v) { p.control(kvGUIKind::LineInput, v); }},
      {"updowncontrol", [](Page& p, const std::string& v) { p.control(kvGUIKind::UpDownControl, v); }},
      {"image", [](Page& p, const std::string& v) { p.image(v); }},
      {"table", [](Page& p, const std::string& v) { p.open_table(v); }},
      {"/table", [](Page& p, const std::string&) { p.close_table(); }},
      {"textcolor", [](Page& p, const std::string& v) { kvcfgstr_color(v, p.s.textColour); }},
      {"font", [](Page& p, const std::string& v) { p.font(v); }},
      {"terminal", [](Page& p, const std::string& v) { p.control(kvGUIKind::Terminal, v); }},
      {"save", [](Page& p, const std::string& v) { p.save_point(kvGUIKind::YPoint, v, p.s.y); }},
      {"image_xpm", [](Page& p, const std::string& v) { p.image_xpm(v); }},
      {"x", [](Page& p, const std::string& v) { p.set_x(v); }},
      {"yinc", [](Page& p, const std::string& v) { p.s.y += number(v); }},
      {"restore", [](Page& p, const std::string& v) { p.restore_point(v, false); }},
      {"ydec", [](Page& p, const std::string& v) { p.s.y -= number(v); }},
      {"backgroundcolor", [](Page& p, const std::string& v) { p.background(v); }},
      {"switchbutton", [](Page& p, const std::string& v) { p.control(kvGUIKind::SwitchButton, v); }},
      {"view", [](Page& p, const std::string& v) { p.control(kvGUIKind::View, v); }},
      {"standardview", [](Page& p, const std::string& v) { p.standard_view(v); }},
      {"leftborder", [](Page& p, const std::string& v) { p.left_border(v); }},
      {"listbox", [](Page& p, const std::string& v) { p.control(kvGUIKind::ListBox, v); }},
      {"y", [](Page& p, const std::string& v) { p.set_y(v); }},
      {"fillrect", [](Page& p, const std::string& v) { p.fillrect(v); }},
      {"linkcolor", [](Page& p, const std::string& v) { hex_colour(v, p.s.linkColour); }},
      {"linkbackground", [](Page& p, const std::string& v) { hex_colour(v, p.s.linkBackground); }},
      {"linkhighlight", [](Page& p, const std::string& v) { hex_colour(v, p.s.linkHighlight); }},
      {"linkactive", [](Page& p, const std::string& v) { hex_colour(v, p.s.linkActive); }},
      {"rightborder", [](Page& p, const std::string& v) { p.s.rightBorder = number(v); }},
      {"tabbar", [](Page& p, const std::string& v) { p.control(kvGUIKind::TabBar, v); }},
      {"memimage", [](Page& p, const std::string& v) { p.memimage(v); }},
      {"rightborderpos", [](Page& p, const std::string& v) { p.s.rightBorder = p.page_width() - number(v); }},
      {"slide", [](Page& p, const std::string& v) { p.control(kvGUIKind::Slide, v); }},
      {"checkbox", [](Page& p, const std::string& v) { p.control(kvGUIKind::CheckBox, v); }},
      {"combobox", [](Page& p, const std::string& v) { p.control(kvGUIKind::ComboBox, v); }},
      {"lineoffset", [](Page& p, const std::string& v) { p.s.lineOffset = number(v); }},
      {"char", [](Page& p, const std::string& v) { p.draw_char(v); }},
      {"achar", [](Page& p, const std::string& v) { p.draw_achar(v); }},
      {"xoffset", [](Page& p, const std::string& v) { p.s.x += number(v); }},
      {"bullet", [](Page& p, const std::string& v) { p.bullet(v); }},
      {"xsave", [](Page& p, const std::string& v) { p.save_point(kvGUIKind::XPoint, v, p.s.x); }},
      {"xrestore", [](Page& p, const std::string& v) { p.restore_point(v, true); }},
      {"progressbar", [](Page& p, const std::string& v) { p.control(kvGUIKind::ProgressBar, v); }},
      {"xinc", [](Page& p, const std::string& v) { p.s.x += number(v); }},
      {"editor", [](Page& p, const std::string& v) { p.control(kvGUIKind::Editor, v); }},
      {"br", [](Page& p, const std::string&) { p.word("\n"); }},
      {"setxleftborder", [](Page& p, const std::string&) { p.s.x = p.s.leftBorder; }},
      {"big", [](Page& p, const std::string&) { p.step_font(true); }},
      {"small", [](Page& p, const std::string&) { p.step_font(false); }},
      {"rtfeditor", [](Page& p, const std::string& v) { p.control(kvGUIKind::RTFEditor, v); }},
  };
  return table;
}

}  // namespace

void Page::tag(std::string_view text) {
  if (text.size() > max_tag) {
    std::printf("kvGUIScript: tag of %zu characters ignored (at most %zu)\n", text.size(), max_tag);
    return;
  }
  ensure_room();
  std::string name, value;
  split_tag(text, name, value);
  const auto& table = tag_table();
  const auto it = table.find(name);
  if (it != table.end()) it->second(*this, value);
}

}  // namespace kivo::guiscript
