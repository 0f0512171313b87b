// Synthetic input through SendInput and SetCursorPos.
#include <windows.h>

#include "toolkit/port/win32/backend_services.h"
#include "toolkit/port/win32/keys.h"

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
  bool key(const SyntheticKey& key, bool down) override {
    unsigned vk = virtual_key_of(key.key, key.right_side);
    if (vk == 0 && key.character > 0 && key.character < 0x10000) {
      // The key that types the character on this keyboard, without modifiers.
      const SHORT scan = VkKeyScanW(wchar_t(key.character));
      if (scan != -1 && (scan >> 8) == 0) vk = unsigned(scan & 0xFF);
    }
    if (vk == 0) return false;
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = WORD(vk);
    input.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    return SendInput(1, &input, sizeof input) == 1;
  }
};

}  // namespace

std::unique_ptr<SyntheticInput> make_synthetic_input() { return std::make_unique<Win32SyntheticInput>(); }

}  // namespace kivo::port::win32
