// wintool: what the Windows smoke test (tools/smoke-win32) does on the Windows
// side of Wine, one verb per call:
//   wintool workarea                print the work area "left top right bottom"
//   wintool reduce-workarea PIXELS  take PIXELS off the work area's bottom
//   wintool find TITLE              print the window's "left top right bottom"
//                                   (exit code 1 when no visible window has it)
//   wintool click X Y right|left    move the pointer there and click
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::wstring widen(const char* text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(size_t(n > 0 ? n : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
  out.resize(wcslen(out.c_str()));
  return out;
}

void print(const RECT& r) { std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom); }

int usage() {
  std::fprintf(stderr, "usage: wintool workarea | reduce-workarea PIXELS | find TITLE | click X Y right|left\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string verb = argv[1];
  if (verb == "workarea") {
    RECT r{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return 1;
    print(r);
    return 0;
  }
  if (verb == "reduce-workarea" && argc == 3) {
    RECT r{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return 1;
    r.bottom -= std::atoi(argv[2]);
    if (!SystemParametersInfoW(SPI_SETWORKAREA, 0, &r, SPIF_SENDCHANGE)) return 1;
    print(r);
    return 0;
  }
  if (verb == "find" && argc == 3) {
    HWND hwnd = FindWindowW(nullptr, widen(argv[2]).c_str());
    if (!hwnd || !IsWindowVisible(hwnd)) return 1;
    RECT r{};
    GetWindowRect(hwnd, &r);
    print(r);
    return 0;
  }
  if (verb == "click" && argc == 5) {
    const bool right = std::strcmp(argv[4], "right") == 0;
    SetCursorPos(std::atoi(argv[2]), std::atoi(argv[3]));
    Sleep(100);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    return SendInput(2, input, sizeof(INPUT)) == 2 ? 0 : 1;
  }
  return usage();
}
