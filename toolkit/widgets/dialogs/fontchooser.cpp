// chooseFont and the toolkit's own font dialog.
#include "toolkit/widgets/dialogs/fontchooser.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/window/window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/dialogs.h"
#include "toolkit/port/system_fonts.h"
#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/views/views.h"

namespace {

constexpr int kWidth = 480, kHeight = 380;
constexpr int kPreviewX = 10, kPreviewY = 240, kPreviewW = 460, kPreviewH = 86;
constexpr const char* kSample = "AaBbYyZz 0123 \xC4\xD6\xDC\xDF";
constexpr const char* kBuiltinMark = " (built-in)";

struct Face {
  std::string name;  // what a description names
  bool builtin;
};

// The desktop's families, then the fonts the toolkit has as bitmaps.
std::vector<Face> faces() {
  std::vector<Face> out;
  for (std::string& f : kivo::port::backend().system_fonts().families()) out.push_back({std::move(f), false});
  std::set<std::string> seen;
  std::vector<Face> builtin;
  for (int i = 0; i < kvfont_count(); ++i) {
    const kvfont* f = kvfont_record(i);
    if (!f || !f->in_use || f->alias.empty() || f->name.rfind("system font ", 0) == 0) continue;
    if (seen.insert(f->alias).second) builtin.push_back({f->alias, true});
  }
  std::sort(builtin.begin(), builtin.end(), [](const Face& a, const Face& b) { return a.name < b.name; });
  out.insert(out.end(), builtin.begin(), builtin.end());
  return out;
}

struct Choice {
  std::string face;
  int points = 12;
  bool bold = false, italic = false, underlined = false;
};

// What a description names; empty face when there is none.
Choice parse(const std::string& description) {
  Choice c;
  kvcfgstr_tokens t;
  kvcfgstr_split(description, t);
  if (t.empty()) return c;
  const std::string& first = t[0];
  const size_t a = first.find_first_not_of(" \t"), b = first.find_last_not_of(" \t");
  c.face = a == std::string::npos ? "" : first.substr(a, b - a + 1);
  kvcfg_fontattr attr;
  kvcfgstr_fontattr(t, 1, attr);
  if (attr.points > 0) c.points = std::min(attr.points, kvfont_max_points);
  c.bold = attr.bold;
  c.italic = attr.italic;
  c.underlined = attr.underlined;
  return c;
}

std::string system_text(const Choice& c) {
  std::string s = c.face + ",points=" + std::to_string(c.points);
  if (c.bold) s += ",bold";
  if (c.italic) s += ",italic";
  if (c.underlined) s += ",underlined";
  return s;
}

class FontDialog {
 public:
  FontDialog() : faces_(faces()) {}
  ~FontDialog() {
    // Fonts rendered only for the preview go again.
    for (int id : made_) kvfont_unload(id);
  }

  bool run(std::string& description) {
    kvHostKeeper keep;
    Choice start = parse(description);
    if (!box_.create("Font,x=50%,y=50%,xs=%d,ys=%d,noquit,modal,noresize", kWidth, kHeight)) return false;
    families_.create("x=10,y=24,xs=260,ys=200");
    size_.create("x=280,y=24,xs=70,maxlen=3,keepfocus");
    sizes_.create("x=280,y=52,xs=70,ys=172");
    bold_.create("%s", "Bold,x=370,y=24");
    italic_.create("%s", "Italic,x=370,y=50");
    underline_.create("%s", "Underline,x=370,y=76");
    ok_.create("%s", "OK,x=290,y=340,xs=85,default");
    cancel_.create("%s", "Cancel,x=385,y=340,xs=85");
    kvpxmap* page = box_.standardView().page();
    const int ink = kvcolor(KV_COLOR_TEXT);
    kvfont_drawtext(page, -1, 10, 8, ink, false, false, -1, 0, -1, "Font:");
    kvfont_drawtext(page, -1, 280, 8, ink, false, false, -1, 0, -1, "Size:");
    kvfont_drawtext(page, -1, kPreviewX, kPreviewY - 16, ink, false, false, -1, 0, -1, "Preview:");

    families_.beginRefill();
    for (const Face& f : faces_) families_.addLine("%s%s", f.name.c_str(), f.builtin ? kBuiltinMark : "");
    families_.endRefill();
    for (int s : kvfontchooser_sizes) sizes_.addLine("%d", s);
    if (!start.face.empty())
      select_face({start.face});
    else
      select_face({"Arial", "Liberation Sans", "DejaVu Sans"});
    size_.setValue(start.points);
    select_size(start.points);
    bold_.setChecked(start.bold);
    italic_.setChecked(start.italic);
    underline_.setChecked(start.underlined);
    changed();
    box_.update();
    families_.focus();

    const int codes[] = {families_.codes[14], families_.codes[0], size_.codes[14], size_.codes[0], sizes_.codes[14],
                         bold_.codes[0],      italic_.codes[0],   underline_.codes[0], ok_.codes[0],
                         cancel_.codes[0],    box_.codes[0],      int(KV_KEY_ESCAPE)};
    for (;;) {
      const int code = kvwaitfor_list(int(std::size(codes)), codes);
      if (code == 0 || code == cancel_.codes[0] || code == box_.codes[0] || code == KV_KEY_ESCAPE) return false;
      if (code == sizes_.codes[14]) {
        std::string line;
        if (sizes_.getText(line) >= 0) size_.setText(line.c_str());
      }
      changed();
      if (code == ok_.codes[0] || code == families_.codes[0] || code == size_.codes[0]) {
        if (current_ == 0) continue;  // nothing can be made of it: the user chooses again
        description = result();
        return true;
      }
    }
  }

 private:
  // The first of the names that is listed (ASCII case ignored), else the first face.
  void select_face(std::initializer_list<std::string> wanted) {
    for (const std::string& w : wanted)
      for (int i = 0; i < int(faces_.size()); ++i)
        if (kvtext_lower(faces_[size_t(i)].name) == kvtext_lower(w)) {
          families_.setValue(i);
          return;
        }
    families_.setValue(0);
  }

  void select_size(int points) {
    for (int i = 0; i < int(std::size(kvfontchooser_sizes)); ++i)
      if (kvfontchooser_sizes[i] == points) sizes_.setValue(i);
  }

  const Face* face() const {
    const int i = families_.getValue();
    return i >= 0 && i < int(faces_.size()) ? &faces_[size_t(i)] : nullptr;
  }

  Choice choice() const {
    Choice c;
    if (const Face* f = face()) c.face = f->name;
    c.points = std::clamp(size_.getValue(), 1, kvfont_max_points);
    c.bold = bold_.isChecked();
    c.italic = italic_.isChecked();
    c.underlined = underline_.isChecked();
    return c;
  }

  // The font for the current choice (made when needed), and the preview.
  void changed() {
    const Face* f = face();
    const bool builtin = f && f->builtin;
    // Sizes and styles belong to the desktop's fonts; a built-in font is as it is.
    auto grey_for_builtin = [builtin](auto& control) {
      if (control.grey == builtin) return;
      if (builtin)
        control.disable();
      else
        control.enable();
    };
    grey_for_builtin(size_);
    grey_for_builtin(sizes_);
    grey_for_builtin(bold_);
    grey_for_builtin(italic_);
    grey_for_builtin(underline_);
    current_ = 0;
    if (builtin) {
      const int index = kvfont_findalias(f->name.c_str());
      current_ = index >= 0 ? kvfont_id(index) : 0;
    } else if (f) {
      const std::string text = system_text(choice());
      const bool had = kvfont_findalias(text.c_str()) >= 0;
      current_ = kvfont_loadsystem("%s", text.c_str());
      if (current_ && !had) made_.push_back(current_);
    }
    draw_preview();
  }

  void draw_preview() {
    kvpxmap* page = box_.standardView().page();
    kvdraw_fillrect(page, kPreviewX, kPreviewY, kPreviewW, kPreviewH, 0xFFFFFF);
    kvdraw_frame3d(page, kPreviewX - 1, kPreviewY - 1, kPreviewW + 2, kPreviewH + 2, kvcolor(KV_COLOR_DARK),
                   kvcolor(KV_COLOR_WHITE));
    if (current_) {
      const int h = std::min(kvfont_height(current_), kPreviewH);
      // Drawn into a pixmap of the preview's size, so that a large font stays inside.
      kvpxmap clip;
      kvpxmap_init(&clip);
      clip.width = kPreviewW;
      clip.height = kPreviewH;
      clip.format = KVPX_TRUECOLOR;
      if (kvpxmap_allocate(&clip)) {
        kvpxmap_clear(&clip, 0xFFFFFF);
        kvfont_drawtext(&clip, current_, 6, (kPreviewH - h) / 2, 0x000000, false, false, -1, 0, -1, kSample);
        kvpxmap_merge4(page, &clip, kPreviewX, kPreviewY, 0, 0, kPreviewW, kPreviewH, 0);
      }
      kvpxmap_free(&clip);
    }
    box_.updateArea(kPreviewX - 1, kPreviewY - 1, kPreviewW + 2, kPreviewH + 2);
  }

  std::string result() const {
    const Face* f = face();
    if (f->builtin) return f->name;
    const Choice c = choice();
    const kvfont* r = kvfont_record(current_);
    std::string s = c.face + ",points=" + std::to_string(c.points) + ",xs=" + std::to_string(r ? r->xsize : 0) +
                    ",ys=" + std::to_string(r ? r->ysize : 0);
    if (c.bold) s += ",bold";
    if (c.italic) s += ",italic";
    if (c.underlined) s += ",underlined";
    return s;
  }

  std::vector<Face> faces_;
  std::vector<int> made_;
  int current_ = 0;
  kvWindow box_;
  kvListBox families_, sizes_;
  kvLineInput size_;
  kvCheckBox bold_, italic_, underline_;
  kvButton ok_, cancel_;
};

}  // namespace

bool chooseFont(std::string& description) {
  auto& dialogs = kivo::port::backend().dialogs();
  std::string chosen;
  const bool outer = kvmodal_wait_mark(true);
  const kivo::port::DialogResult r = dialogs.font(description, chosen);
  kvmodal_wait_mark(outer);
  if (r == kivo::port::DialogResult::Chosen) {
    description = chosen;
    return true;
  }
  if (r == kivo::port::DialogResult::NotAvailable) {
    FontDialog dialog;
    if (dialog.run(description)) return true;
  }
  description.clear();
  return false;
}
