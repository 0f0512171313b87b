#include "toolkit/port/win32/command_line.h"

#include <windows.h>

#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

// One argument in the quoting rules of the C runtime: backslashes are literal
// unless they precede a quote, where they are doubled.
void append_argument(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') line.append(backslashes * 2 + 1, L'\\');
    else line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// argv[0] as a full path: as it stands when it names a folder, else looked up
// on PATH (with ".exe" added when it has no extension).
std::wstring resolve_program(const std::string& name) {
  std::wstring program = with_backslashes(widen(name));
  if (program.find(L'\\') != std::wstring::npos || program.find(L':') != std::wstring::npos) return program;
  wchar_t found[MAX_PATH] = {};
  if (SearchPathW(nullptr, program.c_str(), L".exe", MAX_PATH, found, nullptr)) return found;
  return program;
}

}  // namespace

std::wstring command_line(const std::vector<std::string>& argv) {
  std::wstring line;
  for (size_t i = 0; i < argv.size(); ++i) {
    if (i) line += L' ';
    append_argument(line, i == 0 ? with_backslashes(widen(argv[i])) : widen(argv[i]));
  }
  return line;
}

bool create_process(const std::vector<std::string>& argv, const std::string& working_dir, void* std_in,
                    void* std_out, void* std_err, unsigned long flags, void*& process) {
  process = nullptr;
  if (argv.empty() || argv[0].empty()) return false;
  const std::wstring program = resolve_program(argv[0]);
  std::wstring line = command_line(argv);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  const bool redirect = std_in || std_out || std_err;
  if (redirect) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = std_in;
    startup.hStdOutput = std_out;
    startup.hStdError = std_err;
  }
  const std::wstring dir = with_backslashes(widen(working_dir));
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, redirect ? TRUE : FALSE,
                      flags | CREATE_UNICODE_ENVIRONMENT, nullptr, dir.empty() ? nullptr : dir.c_str(), &startup,
                      &info))
    return false;
  CloseHandle(info.hThread);
  process = info.hProcess;
  return true;
}

}  // namespace kivo::port::win32
