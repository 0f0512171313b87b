// Bounded reads of regular files on Windows: the name is opened without
// following a reparse point (link, junction), and only a disk file that is
// neither a folder nor a reparse point is read.
#include <windows.h>

#include <new>

#include "toolkit/port/win32/services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

class Win32Files : public Files {
 public:
  bool read_regular(const std::string& path, size_t max_bytes, std::string& out, bool& truncated) override {
    out.clear();
    truncated = false;
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                         !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    if (!regular) {
      CloseHandle(file);
      return false;
    }
    bool ok = true;
    try {
      const uint64_t size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
      out.resize(size < max_bytes ? size_t(size) : max_bytes);
      size_t filled = 0;
      for (;;) {
        if (filled == out.size()) {
          if (out.size() >= max_bytes) break;
          out.resize(out.size() + 65536 < max_bytes ? out.size() + 65536 : max_bytes);
        }
        const size_t want = out.size() - filled;
        DWORD got = 0;
        if (!ReadFile(file, out.data() + filled, DWORD(want > 0x10000000 ? 0x10000000 : want), &got, nullptr)) {
          ok = false;
          break;
        }
        if (got == 0) break;
        filled += got;
      }
      out.resize(filled);
      if (ok && filled == max_bytes) {
        char probe;
        DWORD got = 0;
        truncated = ReadFile(file, &probe, 1, &got, nullptr) && got > 0;
      }
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    CloseHandle(file);
    if (!ok) out.clear();
    return ok;
  }
};

}  // namespace

std::unique_ptr<Files> make_files() { return std::make_unique<Win32Files>(); }

}  // namespace kivo::port::win32
