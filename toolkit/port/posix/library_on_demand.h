// A system library opened on first use instead of at the program's start:
// a library the process links is mapped, relocated and partly paged in
// before main even if its code never runs, so the ones only some starts
// need (the session bus, the shaper of complex scripts) are opened here
// when a caller first asks for them.
#pragma once

#include <mutex>
#include <string>

namespace kivo::port {

class LibraryOnDemand {
 public:
  explicit LibraryOnDemand(const char* soname) : soname_(soname) {}
  LibraryOnDemand(const LibraryOnDemand&) = delete;
  LibraryOnDemand& operator=(const LibraryOnDemand&) = delete;

  // Opens the library once (later calls give the first answer at once)
  // and runs bind on it, which resolves the calls through symbol(); true
  // when the library opened and bind returned true. Thread-safe.
  template <class Bind>
  bool open(Bind bind) {
    std::call_once(once_, [&] { ok_ = open_handle() && bind(*this); });
    return ok_;
  }

  // Resolves one call (or variable) of the opened library into a pointer;
  // false when the library lacks it.
  template <class F>
  bool symbol(const char* name, F& call) {
    call = reinterpret_cast<F>(address(name));
    return call != nullptr;
  }

  // Why the library could not be used ("" while it could): for the
  // caller's reason or log line.
  const std::string& error() const { return error_; }

 private:
  bool open_handle();
  void* address(const char* name);

  const char* soname_;
  void* handle_ = nullptr;
  std::string error_;
  std::once_flag once_;
  bool ok_ = false;
};

}  // namespace kivo::port
