#include "toolkit/port/posix/library_on_demand.h"

#include <dlfcn.h>

namespace kivo::port {

bool LibraryOnDemand::open_handle() {
  // Kept open for the rest of the process: the resolved pointers live on.
  handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = std::string("cannot open ") + soname_ + ": " + (why ? why : "unknown error");
  }
  return handle_ != nullptr;
}

void* LibraryOnDemand::address(const char* name) {
  void* found = handle_ ? dlsym(handle_, name) : nullptr;
  if (!found && error_.empty()) error_ = std::string(soname_) + " lacks " + name;
  return found;
}

}  // namespace kivo::port
