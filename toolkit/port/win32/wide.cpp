#include "toolkit/port/win32/wide.h"

#include <windows.h>

#include <algorithm>

namespace kivo::port::win32 {

std::wstring widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) {
    // Not UTF-8: the bytes are taken as code page 1252, as everywhere in the toolkit.
    const int m = MultiByteToWideChar(1252, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(std::max(m, 0)), L'\0');
    if (m > 0) MultiByteToWideChar(1252, 0, utf8.data(), int(utf8.size()), out.data(), m);
    return out;
  }
  std::wstring out(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(const wchar_t* wide, int length) {
  if (!wide) return {};
  if (length < 0) length = int(wcslen(wide));
  if (length == 0) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), n, nullptr, nullptr);
  return out;
}

std::string narrow(const std::wstring& wide) { return narrow(wide.data(), int(wide.size())); }

std::string with_slashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::wstring with_backslashes(std::wstring path) {
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

}  // namespace kivo::port::win32
