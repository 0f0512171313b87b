// Bounded reads of regular files on Linux: O_NOFOLLOW keeps a link from
// leading the read elsewhere, O_NONBLOCK keeps a pipe from blocking the open,
// fstat on the open descriptor decides what the name really is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "toolkit/port/posix/services.h"

namespace kivo::port {
namespace {

class PosixFiles : public Files {
 public:
  bool read_regular(const std::string& path, size_t max_bytes, std::string& out, bool& truncated) override {
    out.clear();
    truncated = false;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      return false;
    }
    bool ok = true;
    try {
      // The size may change while we read; it only sizes the first chunk.
      const size_t expected = st.st_size > 0 ? size_t(st.st_size) : 0;
      out.resize(expected < max_bytes ? expected : max_bytes);
      size_t filled = 0;
      for (;;) {
        if (filled == out.size()) {
          if (out.size() >= max_bytes) break;
          out.resize(out.size() + 65536 < max_bytes ? out.size() + 65536 : max_bytes);
        }
        const ssize_t n = read(fd, out.data() + filled, out.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          ok = false;
          break;
        }
        if (n == 0) break;
        filled += size_t(n);
      }
      out.resize(filled);
      if (ok && filled == max_bytes) {
        char probe;
        ssize_t n;
        do n = read(fd, &probe, 1);
        while (n < 0 && errno == EINTR);
        truncated = n > 0;
      }
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    close(fd);
    if (!ok) out.clear();
    return ok;
  }

  int flush_file(const std::string& path) override {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return error;
  }

  int commit_replace(const std::string& temp, const std::string& path) override {
    if (const int error = flush_file(temp)) return error;
    if (std::rename(temp.c_str(), path.c_str()) != 0) return errno;
    // The new name lasts only once the folder's entry is on the disk too.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;  // renamed; a folder we may not open is still written
    // Some file systems cannot flush a folder (EINVAL); the file is in place.
    fsync(dir);
    close(dir);
    return 0;
  }
};

}  // namespace

std::unique_ptr<Files> make_posix_files() { return std::make_unique<PosixFiles>(); }

}  // namespace kivo::port
