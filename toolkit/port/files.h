// Reading files that other people control, such as those in a folder shared
// by several computers: no links followed, never blocking, never unbounded.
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
};

}  // namespace kivo::port
