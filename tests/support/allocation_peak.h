// Peak heap use of a stretch of test code, for tests that bound the memory a
// hostile input may take. Any thread. Counts only under AddressSanitizer,
// whose allocator reports every allocation; elsewhere available() is false.
#pragma once

#include <cstddef>

namespace kivo::test {

class AllocationPeak {
 public:
  AllocationPeak();  // counts from here
  static bool available();
  // The most bytes live at once since construction, above those live then.
  size_t peak_bytes() const;

 private:
  long long base_;
};

}  // namespace kivo::test
