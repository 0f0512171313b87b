// The real Windows registry. Values are written as REG_SZ text; autostart
// entries are values of the key
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run
// holding the command line Windows starts at log-in.
#include <windows.h>

#include <cstring>

#include "toolkit/port/win32/services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr DWORD kValueMax = 1u << 20;  // a larger value is not ours: refuse it

// Splits "HKEY_CURRENT_USER\Software\X" into the root handle and the sub key.
bool split_key(const std::string& key, HKEY& root, std::wstring& sub) {
  static const struct {
    const char* name;
    HKEY root;
  } roots[] = {{"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}, {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
               {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKEY_USERS", HKEY_USERS},
               {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}};
  const size_t slash = key.find('\\');
  const std::string head = key.substr(0, slash);
  for (const auto& r : roots) {
    if (_stricmp(head.c_str(), r.name) != 0) continue;
    root = r.root;
    sub = slash == std::string::npos ? std::wstring() : widen(key.substr(slash + 1));
    return true;
  }
  return false;
}

bool read_value(HKEY root, const std::wstring& sub, const std::wstring& name, std::string& value) {
  HKEY key;
  if (RegOpenKeyExW(root, sub.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  bool ok = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ) && size <= kValueMax;
  if (ok) {
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = DWORD(text.size() * sizeof(wchar_t));
    ok = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
         ERROR_SUCCESS;
    if (ok) {
      text.resize(wcsnlen(text.c_str(), size / sizeof(wchar_t)));
      value = narrow(text);
    }
  }
  RegCloseKey(key);
  return ok;
}

bool write_value(HKEY root, const std::wstring& sub, const std::wstring& name, const std::string& value) {
  HKEY key;
  if (RegCreateKeyExW(root, sub.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const std::wstring text = widen(value);
  const bool ok = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

bool delete_value(HKEY root, const std::wstring& sub, const std::wstring& name) {
  HKEY key;
  if (RegOpenKeyExW(root, sub.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
  const bool ok = RegDeleteValueW(key, name.c_str()) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

// The program part of a command line (quoted, or up to the first blank) with
// its slashes turned: Windows expects backslashes in the Run key, the toolkit
// writes paths with forward slashes.
std::string with_program_slashes(std::string command, char from, char to) {
  size_t begin = 0, end = command.find(' ');
  if (!command.empty() && command[0] == '"') {
    begin = 1;
    end = command.find('"', 1);
  }
  if (end == std::string::npos) end = command.size();
  for (size_t i = begin; i < end; ++i)
    if (command[i] == from) command[i] = to;
  return command;
}

class Win32Registry : public Registry {
 public:
  bool read(const std::string& key, const std::string& name, std::string& value) override {
    HKEY root;
    std::wstring sub;
    return split_key(key, root, sub) && read_value(root, sub, widen(name), value);
  }

  bool write(const std::string& key, const std::string& name, const std::string& value) override {
    HKEY root;
    std::wstring sub;
    return split_key(key, root, sub) && write_value(root, sub, widen(name), value);
  }

  bool remove_value(const std::string& key, const std::string& name) override {
    HKEY root;
    std::wstring sub;
    return split_key(key, root, sub) && delete_value(root, sub, widen(name));
  }

  bool remove_key(const std::string& key) override {
    HKEY root;
    std::wstring sub;
    // Never a whole root: only keys below one.
    if (!split_key(key, root, sub) || sub.empty()) return false;
    return RegDeleteTreeW(root, sub.c_str()) == ERROR_SUCCESS && RegDeleteKeyW(root, sub.c_str()) != ERROR_ACCESS_DENIED;
  }

  // The command text is what Windows runs, with the program's path in
  // backslashes; reading gives the toolkit's form back.
  bool write_autostart(const std::string& name, const std::vector<std::string>& argv,
                       const std::string& command) override {
    if (name.empty() || argv.empty()) return false;
    return write_value(HKEY_CURRENT_USER, kRunKey, widen(name), with_program_slashes(command, '/', '\\'));
  }

  bool read_autostart(const std::string& name, std::string& command) override {
    if (!read_value(HKEY_CURRENT_USER, kRunKey, widen(name), command)) return false;
    command = with_program_slashes(command, '\\', '/');
    return true;
  }

  bool remove_autostart(const std::string& name) override {
    return delete_value(HKEY_CURRENT_USER, kRunKey, widen(name));
  }
};

}  // namespace

std::unique_ptr<Registry> make_registry() { return std::make_unique<Win32Registry>(); }

}  // namespace kivo::port::win32
