#include "support/allocation_peak.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define KIVO_COUNT_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVO_COUNT_ALLOCATIONS 1
#endif
#endif

#ifdef KIVO_COUNT_ALLOCATIONS
// The sanitizer runtime's allocation hooks.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void*);
#endif

namespace kivo::test {
namespace {

std::atomic<long long> live{0};
std::atomic<long long> peak{0};

[[maybe_unused]] void on_malloc(const volatile void*, size_t n) {
  long long now = live.fetch_add((long long)n) + (long long)n;
  long long seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
}

#ifdef KIVO_COUNT_ALLOCATIONS
void on_free(const volatile void* p) { live.fetch_sub((long long)__sanitizer_get_allocated_size(p)); }

bool install_hooks() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
  return installed;
}
#else
bool install_hooks() { return false; }
#endif

}  // namespace

AllocationPeak::AllocationPeak() {
  install_hooks();
  base_ = live.load();
  peak.store(base_);
}

bool AllocationPeak::available() { return install_hooks(); }

size_t AllocationPeak::peak_bytes() const { return size_t(peak.load() - base_); }

}  // namespace kivo::test
