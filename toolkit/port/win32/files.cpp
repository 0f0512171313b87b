// Bounded reads of regular files on Windows: the name is opened without
// following a reparse point (link, junction), and only a disk file that is
// neither a folder nor a reparse point is read.
#include <windows.h>

#include <cerrno>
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

  // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
  int flush_file(const std::string& path) override {
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return win_errno(GetLastError());
    const bool flushed = FlushFileBuffers(file);
    const DWORD flush_error = flushed ? 0 : GetLastError();
    CloseHandle(file);
    return flushed ? 0 : win_errno(flush_error);
  }

  int commit_replace(const std::string& temp, const std::string& path) override {
    if (const int error = flush_file(temp)) return error;
    if (!MoveFileExW(widen(temp).c_str(), widen(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return win_errno(GetLastError());
    return 0;
  }

 private:
  static int win_errno(DWORD error) {
    switch (error) {
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
      case ERROR_WRITE_PROTECT:
        return EROFS;
      case ERROR_ACCESS_DENIED:
        return EACCES;
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
        return ENOENT;
      default:
        return EIO;
    }
  }
};

}  // namespace

std::unique_ptr<Files> make_files() { return std::make_unique<Win32Files>(); }

}  // namespace kivo::port::win32
