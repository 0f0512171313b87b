// GUIScript's control tags: the control table, creating a control of each
// kind at the cursor, and links.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "toolkit/core/config/config.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/guiscript/guiscript_internal.h"
#include "toolkit/widgets/guiscript/guiscript_tokens.h"
#include "toolkit/widgets/views/views.h"

namespace kivo::guiscript {

namespace {

template <class T>
std::shared_ptr<kvControl> made(const std::string& configuration) {
  auto control = std::make_shared<T>();
  control->create("%s", configuration.c_str());
  return control;
}

// A control of the kind from its configuration string; none for kinds
// whose controls the toolkit does not have.
std::shared_ptr<kvControl> make_control(kvGUIKind kind, const std::string& configuration) {
  switch (kind) {
    case kvGUIKind::Button:
    case kvGUIKind::Link: return made<kvButton>(configuration);
    case kvGUIKind::SwitchButton: return made<kvSwitchButton>(configuration);
    case kvGUIKind::CheckBox: return made<kvCheckBox>(configuration);
    case kvGUIKind::Slide: return made<kvSlide>(configuration);
    case kvGUIKind::ProgressBar: return made<kvProgressBar>(configuration);
    case kvGUIKind::TabBar: return made<kvTabBar>(configuration);
    case kvGUIKind::View: return made<kvView>(configuration);
    case kvGUIKind::Terminal: return made<kvTerminal>(configuration);
    case kvGUIKind::LineInput: return made<kvLineInput>(configuration);
    case kvGUIKind::UpDownControl: return made<kvUpDownControl>(configuration);
    case kvGUIKind::ListBox: return made<kvListBox>(configuration);
    case kvGUIKind::ComboBox: return made<kvComboBox>(configuration);
    case kvGUIKind::Editor: return made<kvEdit>(configuration);
    case kvGUIKind::RTFEditor: return made<kvRTFEdit>(configuration);
    default: return nullptr;
  }
}

bool available(kvGUIKind kind) {
  switch (kind) {
    case kvGUIKind::Button:
    case kvGUIKind::Link:
    case kvGUIKind::SwitchButton:
    case kvGUIKind::CheckBox:
    case kvGUIKind::Slide:
    case kvGUIKind::ProgressBar:
    case kvGUIKind::TabBar:
    case kvGUIKind::View:
    case kvGUIKind::Terminal:
    case kvGUIKind::LineInput:
    case kvGUIKind::UpDownControl:
    case kvGUIKind::ListBox:
    case kvGUIKind::ComboBox:
    case kvGUIKind::Editor:
    case kvGUIKind::RTFEditor: return true;
    default: return false;
  }
}

enum class Flow { Inline, Block, Terminal };

struct Placement {
  int dy;        // added to the cursor's y
  bool yoffs;    // reads ",yoffs="
  Flow flow;
};

Placement placement(kvGUIKind kind) {
  switch (kind) {
    case kvGUIKind::Button:
    case kvGUIKind::SwitchButton:
    case kvGUIKind::CheckBox:
    case kvGUIKind::ComboBox:
    case kvGUIKind::Slide: return {-2, true, Flow::Inline};
    case kvGUIKind::LineInput:
    case kvGUIKind::UpDownControl:
    case kvGUIKind::ProgressBar: return {-4, false, Flow::Inline};
    case kvGUIKind::Editor:
    case kvGUIKind::RTFEditor: return {-4, false, Flow::Block};
    case kvGUIKind::Terminal: return {-2, false, Flow::Terminal};
    default: return {-2, false, Flow::Block};  // listbox, tabbar, view
  }
}

// A view's page holds at most this many pixels (64 MiB in truecolor); a
// page's markup asking for more gets a smaller page.
constexpr int64_t kMaxViewPixels = int64_t(16) << 20;

std::string bounded_view(const std::string& configuration) {
  kvcfgstr_tokens t;
  kvcfgstr_split(configuration, t);
  // The view's size against the current host, as the view will resolve it.
  const kvhost* host = kvhost_current();
  kvgeometry g;
  kvgeometry_init(&g);
  kvgeometry_setparent(&g, host && host->surface ? host->surface->width : kvsetting("screenxs"),
                       host && host->surface ? host->surface->height : kvsetting("screenys"));
  kvcfgstr_geometry(t, 0, &g);
  kvgeometry_defaultwidth(&g, g.parentwidth);
  kvgeometry_defaultheight(&g, g.parentheight);
  kvgeometry_resolve(&g);
  kvcfg_viewpxmap page;
  kvcfgstr_viewpxmap(t, 0, page);
  const int64_t w = std::clamp<int64_t>(page.width > 0 ? page.width : g.width, 1, kvpxmap_max_dimension);
  const int64_t h = std::clamp<int64_t>(page.height > 0 ? page.height : g.height, 1, kvpxmap_max_dimension);
  if (w * h <= kMaxViewPixels) return configuration;
  const int64_t bw = std::min<int64_t>(w, 4096), bh = std::min<int64_t>(h, kMaxViewPixels / bw);
  return configuration + ",pxs=" + std::to_string(bw) + ",pys=" + std::to_string(bh);
}

// The configuration with the position appended, keeping the position when
// the whole would pass the configuration strings' length limit.
std::string positioned(std::string configuration, const std::string& position) {
  const std::size_t room = kvcfgstr_max_text > position.size() ? kvcfgstr_max_text - position.size() : 0;
  if (configuration.size() > room) configuration.resize(room);
  return configuration + position;
}

}  // namespace

// Entries are never released one by one, so the first free entry is the
// one after the last taken.
void Page::ensure_room() {
  if (table.size() - s.claimed < 10) table.resize(table.size() + kvguiscript_table_step);
}

int Page::claim(kvGUIKind kind, const std::string& name) {
  if (s.claimed >= table.size()) table.resize(table.size() + kvguiscript_table_step);
  kvGUIEntry& e = table[s.claimed];
  e = kvGUIEntry{};
  e.inUse = true;
  e.kind = kind;
  e.name = name.substr(0, kvguiscript_name_max);
  return int(s.claimed++);
}

void Page::control(kvGUIKind kind, const std::string& value) {
  if (!available(kind)) return;
  std::string name, configuration;
  split_first_item(value, name, configuration);
  const int index = claim(kind, name);
  if (index < 0) return;
  mark_first();
  if (kind != kvGUIKind::ProgressBar && kind != kvGUIKind::Terminal) kvcontrol_setdefaultfont(s.currentFont);
  const Placement place = placement(kind);
  int y = s.y + place.dy;
  if (place.yoffs) {
    const std::size_t at = configuration.find(",yoffs=");
    if (at != std::string::npos) y += number(std::string_view(configuration).substr(at + 7));
  }
  const bool own_x = configuration.rfind("x=", 0) == 0 || configuration.find(",x=") != std::string::npos;
  std::string position = own_x ? ",y=" + std::to_string(y) : ",x=" + std::to_string(s.x) + ",y=" + std::to_string(y);
  if (kind == kvGUIKind::View || kind == kvGUIKind::Terminal) position += ",nostandardview";
  if (kind == kvGUIKind::View) configuration = bounded_view(configuration);
  std::shared_ptr<kvControl> made_control = make_control(kind, positioned(configuration, position));
  kvControl* c = made_control.get();
  table[std::size_t(index)].control = std::move(made_control);
  if (!c) return;
  switch (place.flow) {
    case Flow::Inline: s.x = c->x + c->width; break;
    case Flow::Block:
      s.x = s.leftBorder;
      s.y = c->y + c->height;
      break;
    case Flow::Terminal:
      s.x = s.leftBorder;
      s.y = c->y + c->height + 5;
      break;
  }
}

void Page::link(const std::string& value) {
  std::string name, rest, label, attributes;
  split_first_item(value, name, rest);
  split_first_item(rest, label, attributes);
  const int index = claim(kvGUIKind::Link, name);
  if (index < 0) return;
  mark_first();
  const int width = text_width(label, s.currentFont);
  if (s.x + width > page_width() - s.rightBorder) {
    s.x = s.leftBorder;
    s.y += line_height();
  }
  kvcontrol_setdefaultfont(s.currentFont);
  char colours[128];
  std::snprintf(colours, sizeof colours, ",hlink,fontid=%d,textcolor=%06x,transparentcolor=%06x,highlightcolor=%06x,activecolor=%06x,",
                s.currentFont, unsigned(s.linkColour) & 0xFFFFFF, unsigned(s.linkBackground) & 0xFFFFFF,
                unsigned(s.linkHighlight) & 0xFFFFFF, unsigned(s.linkActive) & 0xFFFFFF);
  const std::string position = ",x=" + std::to_string(s.x) + ",y=" + std::to_string(s.y);
  table[std::size_t(index)].control = make_control(kvGUIKind::Link, positioned(label, position) + colours + attributes);
  s.x += width;
  clamp_x();
}

}  // namespace kivo::guiscript
