// UTF-8 <-> UTF-16 for the wide ("W") functions of the Windows API, and path
// spellings (forward slashes in the toolkit, backslashes for Windows). Any thread.
#pragma once

#include <string>

namespace kivo::port::win32 {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);
std::string narrow(const wchar_t* wide, int length = -1);
// "C:\\Users\\x" -> "C:/Users/x" and back.
std::string with_slashes(std::string path);
std::wstring with_backslashes(std::wstring path);

}  // namespace kivo::port::win32
