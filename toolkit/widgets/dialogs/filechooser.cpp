// chooseFile and the toolkit's own file dialog.
#include "toolkit/widgets/dialogs/filechooser.h"

#include <algorithm>
#include <cstdarg>
#include <filesystem>
#include <string_view>
#include <vector>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/services/services.h"
#include "toolkit/core/font/font.h"
#include "toolkit/core/window/window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/widgets/base/base.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/dialogs/messagebox.h"
#include "toolkit/widgets/views/views.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 460, kHeight = 360;
constexpr int kPathX = 60, kPathY = 12, kPathWidth = 320;

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A filter's patterns ("*.bmp;*.jpg"); "*.*" stands for every file, also
// those without an extension.
std::vector<std::string> patterns_of(const std::string& filter) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= filter.size()) {
    size_t end = filter.find(';', start);
    if (end == std::string::npos) end = filter.size();
    std::string p = trimmed(filter.substr(start, end - start));
    if (p == "*.*") p = "*";
    if (!p.empty()) out.push_back(p);
    start = end + 1;
  }
  if (out.empty()) out.push_back("*");
  return out;
}

class FileDialog {
 public:
  // With folders, the dialog lists only folders and chooses one.
  explicit FileDialog(const kvcfg_filedialog& a, bool folders = false) : a_(a), folders_(folders) {
    for (const kvcfg_filter& f : a.filters) {
      filters_.push_back(f.pattern);
      labels_.push_back(f.description.empty() ? f.pattern : f.description);
    }
    if (filters_.empty() || folders_) {
      filters_.assign(1, "*");
      labels_.assign(1, folders_ ? "Folders" : "*");
    }
    std::error_code ec;
    fs::path start = a.dir.empty() ? fs::current_path(ec) : fs::absolute(fs::path(a.dir), ec);
    if (ec || !fs::is_directory(start, ec)) start = fs::current_path(ec);
    folder_ = start.lexically_normal().string();
  }

  bool run(std::string& chosen) {
    kvHostKeeper keep;
    const std::string title = !a_.title.empty() ? a_.title
                              : folders_        ? "Choose folder..."
                              : a_.save         ? "Save as..."
                                                : "Open file...";
    if (!box_.create("%s,x=50%,y=50%,xs=%d,ys=%d,noquit,modal,noresize", title.c_str(), kWidth, kHeight))
      return false;
    up_.create("%s", "Up,x=390,y=8,xs=60");
    list_.create("x=10,y=36,xs=440,ys=216");
    name_.create("x=100,y=264,xs=350,keepfocus");
    types_.create("x=100,y=296,xs=350");
    for (const std::string& l : labels_) types_.addEntry(l.c_str());
    types_.setValue(0);
    ok_.create("%s,x=270,y=326,xs=85,default", folders_ ? "Choose" : a_.save ? "Save" : "Open");
    cancel_.create("%s", "Cancel,x=365,y=326,xs=85");
    kvpxmap* page = box_.standardView().page();
    const int ink = kvcolor(KV_COLOR_TEXT);
    kvfont_drawtext(page, -1, 10, kPathY, ink, false, false, -1, 0, -1, "Folder:");
    kvfont_drawtext(page, -1, 10, 268, ink, false, false, -1, 0, -1,
                    folders_ ? "Folder name:" : "File name:");
    kvfont_drawtext(page, -1, 10, 300, ink, false, false, -1, 0, -1,
                    folders_ ? "Showing:" : "Files of type:");
    name_.setText(a_.suggestion.c_str());
    list_folder();
    box_.update();
    name_.focus();

    const int codes[] = {list_.codes[14], list_.codes[0], name_.codes[0], types_.codes[0], up_.codes[0],
                         ok_.codes[0],    cancel_.codes[0], box_.codes[0], int(KV_KEY_ESCAPE)};
    for (;;) {
      const int code = kvwaitfor_list(int(std::size(codes)), codes);
      if (code == 0 || code == cancel_.codes[0] || code == box_.codes[0] || code == KV_KEY_ESCAPE) return false;
      if (code == list_.codes[14]) {
        picked_in_list();
      } else if (code == list_.codes[0]) {
        if (open_in_list(chosen)) return true;
      } else if (code == types_.codes[0]) {
        custom_.clear();
        list_folder();
      } else if (code == up_.codes[0]) {
        enter(fs::path(folder_).parent_path().string());
        name_.focus();  // a name can be typed at once
      } else if (accept(name_.getText(), chosen)) {  // the name field's Enter, or OK
        return true;
      }
      if (!kvrunning()) return false;
    }
  }

 private:
  struct Entry {
    std::string name;
    bool folder;
  };

  void show_folder() {
    kvpxmap* page = box_.standardView().page();
    const int bg = kvcolor(KV_COLOR_GREY);
    kvdraw_fillrect(page, kPathX, kPathY - 2, kPathWidth, kvfont_height(-1) + 4, bg);
    kvfont_drawtext(page, -1, kPathX, kPathY, kvcolor(KV_COLOR_TEXT), false, false, -1, kPathWidth, -1,
                    folder_.c_str());
    box_.updateArea(kPathX, kPathY - 2, kPathWidth, kvfont_height(-1) + 4);
  }

  void list_folder() {
    const std::vector<std::string> wanted =
        patterns_of(custom_.empty() ? filters_[size_t(std::max(0, types_.getValue()))] : custom_);
    std::vector<Entry> folders, files;
    std::error_code ec;
    fs::directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec);
    int seen = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (++seen > kvfilechooser_max_entries) break;
      const std::string n = it->path().filename().string();
      if (n.empty() || n[0] == '.') continue;
      std::error_code kind;
      if (it->is_directory(kind)) {
        folders.push_back({n, true});
        continue;
      }
      if (folders_) continue;
      for (const std::string& p : wanted)
        if (kvwildcard(n.c_str(), p.c_str(), false)) {
          files.push_back({n, false});
          break;
        }
    }
    auto by_name = [](const Entry& x, const Entry& y) { return kvtext_lower(x.name) < kvtext_lower(y.name); };
    std::sort(folders.begin(), folders.end(), by_name);
    std::sort(files.begin(), files.end(), by_name);
    entries_ = folders;
    entries_.insert(entries_.end(), files.begin(), files.end());
    list_.beginRefill();
    for (const Entry& e : entries_) list_.addLine("%s%s", e.name.c_str(), e.folder ? "/" : "");
    list_.endRefill();
    show_folder();
  }

  void enter(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return;
    folder_ = fs::path(folder).lexically_normal().string();
    if (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    list_folder();
  }

  void picked_in_list() {
    const int i = list_.getValue();
    if (i >= 0 && i < int(entries_.size()) && !entries_[size_t(i)].folder)
      name_.setText(entries_[size_t(i)].name.c_str());
  }

  bool open_in_list(std::string& chosen) {
    const int i = list_.getValue();
    if (i < 0 || i >= int(entries_.size())) return false;
    if (entries_[size_t(i)].folder) {
      enter((fs::path(folder_) / entries_[size_t(i)].name).string());
      return false;
    }
    return accept(entries_[size_t(i)].name, chosen);
  }

  // A typed or picked name: a folder is entered, a pattern filters the
  // list, a file is checked and chosen.
  bool accept(const std::string& typed, std::string& chosen) {
    const std::string text = trimmed(typed);
    if (folders_) return accept_folder(text, chosen);
    if (text.empty()) {
      // OK with a folder picked in the list opens it.
      const int i = list_.getValue();
      if (i >= 0 && i < int(entries_.size()) && entries_[size_t(i)].folder)
        enter((fs::path(folder_) / entries_[size_t(i)].name).string());
      return false;
    }
    if (text.find_first_of("*?") != std::string::npos) {
      custom_ = text;
      list_folder();
      return false;
    }
    fs::path path = fs::path(text).is_absolute() ? fs::path(text) : fs::path(folder_) / text;
    path = path.lexically_normal();
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      enter(path.string());
      name_.setText("");
      return false;
    }
    if (!a_.defaultext.empty() && !path.has_extension()) path += "." + a_.defaultext;
    const std::string file = path.string();
    if (!a_.save) {
      if (!kvfile_exists(file.c_str())) {
        infoBox("File not found:\n%s", file.c_str());
        return false;
      }
    } else {
      if (!fs::is_directory(path.parent_path(), ec)) {
        infoBox("Folder not found:\n%s", path.parent_path().string().c_str());
        return false;
      }
      if (fs::exists(path, ec)) {
        if (a_.mustnotexist) {
          infoBox("File exists !");
          return false;
        }
        if (!askYesNo("File exists !\nOverwrite ?")) return false;
      }
    }
    chosen = file;
    return true;
  }

  // Folder mode: a typed folder, else the folder marked in the list, else
  // the folder shown is chosen.
  bool accept_folder(const std::string& text, std::string& chosen) {
    fs::path path = folder_;
    const int i = list_.getValue();
    if (!text.empty())
      path = fs::path(text).is_absolute() ? fs::path(text) : fs::path(folder_) / text;
    else if (i >= 0 && i < int(entries_.size()) && entries_[size_t(i)].folder)
      path /= entries_[size_t(i)].name;
    path = path.lexically_normal();
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
      infoBox("Folder not found:\n%s", path.string().c_str());
      return false;
    }
    chosen = path.string();
    if (chosen.size() > 1 && chosen.back() == '/') chosen.pop_back();
    return true;
  }

  const kvcfg_filedialog& a_;
  const bool folders_;
  std::vector<std::string> filters_, labels_;
  std::string custom_;  // a pattern typed into the name field
  std::string folder_;
  std::vector<Entry> entries_;
  kvWindow box_;
  kvButton up_, ok_, cancel_;
  kvListBox list_;
  kvLineInput name_;
  kvComboBox types_;
};

}  // namespace

bool chooseFile(std::string& name, const char* format, ...) {
  va_list args;
  va_start(args, format);
  kvcfgstr_tokens t = kvcfgstr_vprocess(format ? format : "", args);
  va_end(args);
  kvcfg_filedialog a;
  kvcfgstr_filedialog(t, 0, a);
  name.clear();
  if (kvfiledialog_available()) {
    std::vector<std::string> patterns, descriptions;
    for (const kvcfg_filter& f : a.filters) {
      patterns.push_back(f.pattern);
      descriptions.push_back(f.description);
    }
    const bool outer = kvmodal_wait_mark(true);
    const bool ok = a.save ? kvfiledialog_save(name, patterns, descriptions, a.dir.c_str(), a.title.c_str(),
                                               a.defaultext.c_str(), a.suggestion.c_str())
                           : kvfiledialog_open(name, patterns, descriptions, a.dir.c_str(), a.title.c_str(),
                                               a.defaultext.c_str(), true, a.suggestion.c_str());
    kvmodal_wait_mark(outer);
    if (!ok) name.clear();
    return ok;
  }
  FileDialog dialog(a);
  std::string chosen;
  if (!dialog.run(chosen)) return false;
  name = chosen;
  return true;
}

bool chooseFolder(std::string& folder, const char* title) {
  kvcfg_filedialog a;
  a.title = title ? title : "";
  a.dir = folder;
  FileDialog dialog(a, true);
  std::string chosen;
  if (!dialog.run(chosen)) return false;
  folder = chosen;
  return true;
}
