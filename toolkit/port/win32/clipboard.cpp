// The Windows clipboard, as CF_UNICODETEXT.
#include <windows.h>

#include <cstring>

#include "toolkit/port/win32/backend_services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

// The clipboard may be held by another program for a moment: a few tries.
bool open_clipboard() {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(10);
  }
  return false;
}

class Win32Clipboard : public Clipboard {
 public:
  bool set_text(const std::string& utf8) override {
    const std::wstring text = widen(utf8);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory) return false;
    void* target = GlobalLock(memory);
    std::memcpy(target, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    if (!open_clipboard()) {
      GlobalFree(memory);
      return false;
    }
    EmptyClipboard();
    const bool ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!ok) GlobalFree(memory);
    return ok;
  }

  bool get_text(std::string& utf8) override {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !open_clipboard()) return false;
    bool ok = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
        const size_t limit = GlobalSize(data) / sizeof(wchar_t);
        utf8 = narrow(text, int(wcsnlen(text, limit)));
        GlobalUnlock(data);
        ok = true;
      }
    }
    CloseClipboard();
    return ok;
  }
};

}  // namespace

std::unique_ptr<Clipboard> make_clipboard() { return std::make_unique<Win32Clipboard>(); }

}  // namespace kivo::port::win32
