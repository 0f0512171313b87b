// Whole-file reads and writes, copies and path helpers.
#include "toolkit/core/environment/files.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "toolkit/core/text/text.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/files.h"

namespace fs = std::filesystem;

namespace {

std::string with_slashes(const char* name) {
  std::string s = name ? name : "";
  kvslashes(s);
  return s;
}

std::atomic<kivo::core::FileWriteFault> write_fault{nullptr};
thread_local int last_error = 0;

bool failed(int error) {
  last_error = error ? error : EIO;
  return false;
}

int injected_fault(const std::string& path) {
  const kivo::core::FileWriteFault hook = write_fault.load();
  return hook ? hook(path.c_str()) : 0;
}

// Writes a new temporary file; false (with last_error) when any byte of it
// could not be written.
bool write_temporary(const std::string& temp, const std::string& path, const void* data, size_t size) {
  if (const int fault = injected_fault(path)) return failed(fault);
  errno = 0;
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return failed(errno);
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  int error = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = errno;
  }
  return ok || failed(error);
}

// Flushes and renames the complete temporary file into place.
bool commit_temporary(const std::string& temp, const std::string& path) {
  int error = injected_fault(path);
  if (!error) error = kivo::port::backend().files().commit_replace(temp, path);
  if (error) {
    std::error_code ec;
    fs::remove(temp, ec);
    return failed(error);
  }
  last_error = 0;
  return true;
}

std::string temporary_sibling(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".kvtmp%08x%04x", salt, counter.fetch_add(1) & 0xffff);
  return path + suffix;
}

}  // namespace

bool kvfile_exists(const char* name) {
  std::error_code ec;
  return name && fs::is_regular_file(with_slashes(name), ec);
}

bool kvdir_exists(const char* name) {
  std::error_code ec;
  return name && fs::is_directory(with_slashes(name), ec);
}

long long kvfile_size(const char* name) {
  std::error_code ec;
  if (!name) return -1;
  auto size = fs::file_size(with_slashes(name), ec);
  return ec ? -1 : static_cast<long long>(size);
}

bool kvfile_read(std::string& buffer, const char* name, size_t size) {
  if (!name) return false;
  std::FILE* f = std::fopen(with_slashes(name).c_str(), "rb");
  if (!f) return false;
  bool ok = true;
  try {
    if (size == 0) {
      buffer.clear();
      char chunk[65536];
      size_t n;
      while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) buffer.append(chunk, n);
      ok = !std::ferror(f);
    } else {
      buffer.resize(size);
      ok = std::fread(buffer.data(), 1, size, f) == size;
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  std::fclose(f);
  if (!ok) buffer.clear();
  return ok;
}

bool kvfile_readtext(std::string& buffer, const char* name) { return kvfile_read(buffer, name, 0); }

bool kvfile_write(const void* data, const char* name, size_t size) {
  if (!name || !*name) return failed(EINVAL);
  if (size == 0 && data) size = std::strlen(static_cast<const char*>(data));
  const std::string path = with_slashes(name);
  const std::string temp = temporary_sibling(path);
  // The real file is never written in place: a write that fails halfway
  // (full disk) would leave it cut off.
  if (!write_temporary(temp, path, data, size)) {
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  return commit_temporary(temp, path);
}

bool kvfile_commit(const char* temp, const char* name) {
  if (!temp || !*temp || !name || !*name) return failed(EINVAL);
  return commit_temporary(with_slashes(temp), with_slashes(name));
}

int kvfile_last_error() { return last_error; }

void kivo::core::set_file_write_fault(FileWriteFault hook) { write_fault.store(hook); }

bool kvfile_writetext(const std::string& text, const char* name) {
  if (text.empty()) return kvfile_write("", name, 0);
  return kvfile_write(text.data(), name, text.size());
}

bool kvfile_read_regular(std::string& buffer, const char* name, size_t max_bytes, bool* truncated) {
  bool more = false;
  buffer.clear();
  const bool ok = name && kivo::port::backend().files().read_regular(with_slashes(name), max_bytes, buffer, more);
  if (truncated) *truncated = ok && more;
  return ok;
}

kvnewfile kvfile_write_new(const void* data, const char* name, size_t size) {
  if (!name || !*name || (size > 0 && !data)) return kvnewfile_failed;
  const std::string path = with_slashes(name);
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) return kvnewfile_exists;
  const std::string temp = temporary_sibling(path);
  if (!write_temporary(temp, path, data, size)) {
    fs::remove(temp, ec);
    return kvnewfile_failed;
  }
  if (const int error = kivo::port::backend().files().flush_file(temp)) {
    fs::remove(temp, ec);
    failed(error);
    return kvnewfile_failed;
  }
  // A link fails when the name is taken, however close the other writer was.
  fs::create_hard_link(temp, path, ec);
  if (!ec || ec == std::errc::file_exists) {
    const bool linked = !ec;
    fs::remove(temp, ec);
    return linked ? kvnewfile_written : kvnewfile_exists;
  }
  // No hard links here (some network file systems): claim the name with an
  // exclusively created empty file, then move the data over our own claim.
  std::FILE* claim = std::fopen(path.c_str(), "wbx");
  if (!claim) {
    const bool taken = fs::symlink_status(path, ec).type() != fs::file_type::not_found;
    fs::remove(temp, ec);
    return taken ? kvnewfile_exists : kvnewfile_failed;
  }
  std::fclose(claim);
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    fs::remove(path, ec);
    return kvnewfile_failed;
  }
  return kvnewfile_written;
}

bool kvmkdir(const char* name) {
  if (!name || !*name) return false;
  std::error_code ec;
  fs::create_directories(with_slashes(name), ec);
  return fs::is_directory(with_slashes(name), ec);
}

bool kvfile_copy(const char* source, const char* target) {
  if (!source || !target) return false;
  std::string from = with_slashes(source), to = with_slashes(target);
  std::string folder, base, extension;
  kvpath_split(from.c_str(), folder, base, extension);
  if (base == "." || base == ".." || base.empty()) return false;
  if (kvdir_exists(to.c_str())) to += "/" + base;
  std::string data;
  if (!kvfile_exists(from.c_str()) || !kvfile_read(data, from.c_str())) return false;
  if (data.empty()) return kvfile_write("", to.c_str(), 0);
  return kvfile_write(data.data(), to.c_str(), data.size());
}

int kvfile_copyall(const char* pattern, const char* folder) {
  if (!pattern || !folder) return 0;
  std::string path_pattern;
  kivo::core::ListingOptions options;
  kivo::core::parse_listing(pattern, path_pattern, options);
  int copied = 0;
  for (const std::string& file : kivo::core::list_folder(path_pattern, options))
    if (kvfile_exists(file.c_str()) && kvfile_copy(file.c_str(), folder)) ++copied;
  return copied;
}

int kvfile_deleteall(const char* format, ...) {
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  const std::string text = kivo::core::vformat(format, args, kivo::core::kMaxPattern);
  va_end(args);
  std::string path_pattern;
  kivo::core::ListingOptions options;
  kivo::core::parse_listing(text, path_pattern, options);
  int deleted = 0;
  for (const std::string& file : kivo::core::list_folder(path_pattern, options)) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec) && fs::remove(file, ec)) ++deleted;
  }
  return deleted;
}

void kvpath_split(const char* path, std::string& folder, std::string& name, std::string& extension) {
  std::string p = with_slashes(path);
  size_t slash = p.rfind('/');
  folder = slash == std::string::npos ? "" : p.substr(0, slash);
  name = slash == std::string::npos ? p : p.substr(slash + 1);
  size_t dot = name.rfind('.');
  extension = dot == std::string::npos ? "" : name.substr(dot + 1);
}

void kvpath_dirname(const char* path, std::string& folder, std::string& name) {
  std::string p = with_slashes(path);
  size_t slash = p.rfind('/');
  folder = slash == std::string::npos ? "." : p.substr(0, slash);
  name = slash == std::string::npos ? p : p.substr(slash + 1);
}

void kvslashes(char* text) {
  for (char* p = text; p && *p; ++p)
    if (*p == '\\') *p = '/';
}

void kvslashes(std::string& text) {
  for (char& c : text)
    if (c == '\\') c = '/';
}
