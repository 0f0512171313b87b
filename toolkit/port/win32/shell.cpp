// Handing targets to the desktop (ShellExecute "open") and starting detached
// programs (CreateProcess, never through a command shell). KIVO_OPENER, when
// set, names a program that receives the target instead (tests record it).
#include <windows.h>
#include <shellapi.h>

#include "toolkit/port/request_checks.h"
#include "toolkit/port/win32/command_line.h"
#include "toolkit/port/win32/services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

bool start_detached(const std::vector<std::string>& argv) {
  void* process = nullptr;
  if (!create_process(argv, "", nullptr, nullptr, nullptr, DETACHED_PROCESS, process)) return false;
  CloseHandle(process);
  return true;
}

class Win32Shell : public Shell {
 public:
  bool open(const std::string& target) override {
    if (target.empty()) return false;
    std::vector<std::string> argv = configured_opener();
    if (!argv.empty()) {
      argv.push_back(target);
      return start_detached(argv);
    }
    // Local paths go to Windows with backslashes; addresses as they stand.
    std::wstring what = widen(target);
    if (target.find("://") == std::string::npos && target.rfind("mailto:", 0) != 0) what = with_backslashes(what);
    const auto rc = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", what.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return rc > 32;
  }

  bool start(const std::string& program, const std::vector<std::string>& arguments) override {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return start_detached(argv);
  }
};

}  // namespace

std::unique_ptr<Shell> make_shell() { return std::make_unique<Win32Shell>(); }

}  // namespace kivo::port::win32
