// Synthetic pointer input through SendInput and SetCursorPos.
#include <windows.h>

#include "toolkit/port/win32/backend_services.h"

namespace kivo::port::win32 {
namespace {

class Win32SyntheticInput : public SyntheticInput {
 public:
  bool button(int button, bool down) override {
    INPUT input{};
    input.type = INPUT_MOUSE;
    switch (button) {
      case 1: input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP; break;
      case 2: input.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP; break;
      case 3: input.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP; break;
      default: return false;
    }
    return SendInput(1, &input, sizeof input) == 1;
  }
  bool move_pointer(int x, int y) override { return SetCursorPos(x, y) != 0; }
};

}  // namespace

std::unique_ptr<SyntheticInput> make_synthetic_input() { return std::make_unique<Win32SyntheticInput>(); }

}  // namespace kivo::port::win32
