// User, machine and program facts on Windows. Per-user data lives in
// %APPDATA% (the ticker's folder is %APPDATA%/Vabrel); paths are given with
// forward slashes like everywhere in the toolkit.
#include <windows.h>
#include <shlobj.h>

#include <cctype>
#include <cstdlib>

#include "toolkit/port/win32/services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

std::string env(const wchar_t* name) {
  wchar_t buffer[32768];
  const DWORD n = GetEnvironmentVariableW(name, buffer, DWORD(std::size(buffer)));
  if (n == 0 || n >= std::size(buffer)) return "";
  return narrow(buffer, int(n));
}

std::string known_folder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return "";
  return with_slashes(narrow(path));
}

std::string strip_slash(std::string path) {
  while (path.size() > 3 && path.back() == '/') path.pop_back();
  return path;
}

class Win32SystemInfo : public SystemInfo {
 public:
  std::string user_name() override {
    wchar_t name[257] = {};
    DWORD size = DWORD(std::size(name));
    if (GetUserNameW(name, &size) && name[0]) return narrow(name);
    std::string user = env(L"USERNAME");
    return user.empty() ? "user" : user;
  }

  std::string computer_name() override {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = DWORD(std::size(name));
    if (!GetComputerNameW(name, &size)) return "localhost";
    return narrow(name);
  }

  std::string program_path() override {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0 || n >= path.size()) return "";
    path.resize(n);
    return with_slashes(narrow(path));
  }

  std::string locale_language() override {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 2 && iswalpha(name[0]) && iswalpha(name[1]))
      return {char(std::tolower(int(name[0]))), char(std::tolower(int(name[1])))};
    return "en";
  }

  std::string user_config_dir() override {
    std::string dir = with_slashes(env(L"APPDATA"));
    if (dir.empty()) dir = known_folder(CSIDL_APPDATA);
    return strip_slash(dir);
  }

  std::string autostart_dir() override {
    const std::string startup = known_folder(CSIDL_STARTUP);
    return startup.empty() ? user_config_dir() + "/Microsoft/Windows/Start Menu/Programs/Startup" : startup;
  }

  std::string temp_dir() override {
    wchar_t path[MAX_PATH + 2] = {};
    const DWORD n = GetTempPathW(DWORD(std::size(path)), path);
    if (n == 0 || n >= std::size(path)) return "C:/Windows/Temp";
    return strip_slash(with_slashes(narrow(path)));
  }

  long process_id() override { return long(GetCurrentProcessId()); }

  bool process_running(long id) override {
    if (id <= 0) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(id));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
  }

  int ansi_code_page() override { return 1252; }
};

}  // namespace

std::unique_ptr<SystemInfo> make_system_info() { return std::make_unique<Win32SystemInfo>(); }

}  // namespace kivo::port::win32
