// The pointer shape over our windows: the windows set it on WM_SETCURSOR.
#include "toolkit/port/win32/backend_services.h"

namespace kivo::port::win32 {
namespace {

class Win32Cursors : public Cursors {
 public:
  explicit Win32Cursors(Win32Windows& windows) : windows_(windows) {}
  void set(PointerShape shape) override { windows_.set_pointer_shape(shape); }

 private:
  Win32Windows& windows_;
};

}  // namespace

std::unique_ptr<Cursors> make_cursors(Win32Windows& windows) { return std::make_unique<Win32Cursors>(windows); }

}  // namespace kivo::port::win32
