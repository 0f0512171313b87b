// The common dialogs of Windows: open and save file (GetOpenFileName,
// GetSaveFileName) and colour (ChooseColor). The toolkit's font chooser
// works in its own font descriptions, so the font dialog is left to it.
#include <windows.h>
#include <commdlg.h>

#include "toolkit/port/win32/backend_services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

class CommonDialogs : public Dialogs {
 public:
  bool has_file_dialog() override { return true; }

  DialogResult file(const FileDialogRequest& request, std::string& chosen) override {
    // The filter: "description\0pattern\0...\0\0".
    std::wstring filter;
    for (size_t i = 0; i < request.patterns.size(); ++i) {
      const std::string& d = i < request.descriptions.size() && !request.descriptions[i].empty()
                                 ? request.descriptions[i]
                                 : request.patterns[i];
      filter += widen(d) + L'\0' + widen(request.patterns[i]) + L'\0';
    }
    filter += L'\0';
    std::wstring name(32768, L'\0');
    const std::wstring suggestion = with_backslashes(widen(request.suggestion));
    suggestion.copy(name.data(), name.size() - 1);
    const std::wstring folder = with_backslashes(widen(request.start_folder));
    const std::wstring title = widen(request.title);
    std::wstring extension = widen(request.default_extension);
    if (!extension.empty() && extension[0] == L'.') extension.erase(0, 1);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = request.patterns.empty() ? nullptr : filter.c_str();
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = DWORD(name.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (request.save) ofn.Flags |= OFN_OVERWRITEPROMPT;
    else if (request.must_exist) ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    const BOOL ok = request.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!ok) return CommDlgExtendedError() == 0 ? DialogResult::Cancelled : DialogResult::NotAvailable;
    chosen = with_slashes(narrow(name.c_str()));
    return DialogResult::Chosen;
  }

  DialogResult colour(int initial, int& chosen) override {
    static COLORREF custom[16] = {};
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = GetActiveWindow();
    cc.rgbResult = initial < 0 ? 0 : RGB((initial >> 16) & 255, (initial >> 8) & 255, initial & 255);
    cc.lpCustColors = custom;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorW(&cc)) return CommDlgExtendedError() == 0 ? DialogResult::Cancelled : DialogResult::NotAvailable;
    chosen = int(GetRValue(cc.rgbResult)) << 16 | int(GetGValue(cc.rgbResult)) << 8 | GetBValue(cc.rgbResult);
    return DialogResult::Chosen;
  }

  DialogResult font(const std::string&, std::string&) override { return DialogResult::NotAvailable; }
};

}  // namespace

std::unique_ptr<Dialogs> make_dialogs() { return std::make_unique<CommonDialogs>(); }

}  // namespace kivo::port::win32
