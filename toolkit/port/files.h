// Reading files that other people control, such as those in a folder shared
// by several computers: no links followed, never blocking, never unbounded.
// Putting a finished file in place so that it survives a power cut.
#pragma once

#include <cstddef>
#include <string>

namespace kivo::port {

class Files {
 public:
  virtual ~Files() = default;
  // Reads at most max_bytes of the regular file at path into out. Answers
  // false (out empty) when the path is missing or unreadable, or names a
  // symbolic link, a folder, a pipe, a socket or a device: such a name is
  // never followed and never blocks. truncated tells whether the file held
  // more than max_bytes when it was read.
  virtual bool read_regular(const std::string& path, size_t max_bytes, std::string& out, bool& truncated) = 0;
  // Flushes the complete file `temp` to the disk, renames it to `path`
  // (replacing what was there) and flushes the folder's entry, so that after
  // a crash `path` holds either the old or the new content, never an empty
  // or partial file. Answers 0, or the error number of the step that failed
  // (`temp` is then left for the caller to remove and `path` is untouched).
  // Flushes the complete file at `path` to the disk: 0 or the error number.
  virtual int flush_file(const std::string& path) = 0;
  virtual int commit_replace(const std::string& temp, const std::string& path) = 0;
};

}  // namespace kivo::port
